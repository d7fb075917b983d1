// Which streams the scanner delivers, and at which resolution.
#pragma once

#include "TW_DS/adaptors/value_adaptors.h"

namespace kestra::twain {

// Reads the kind of the enabled streams. Writing leaves only that kind enabled, on the current camera side.
class PixelTypeAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
};

// Only chooses which side the other capabilities address.
class CamSideAdaptor final : public StoreAdaptor {
public:
    using StoreAdaptor::StoreAdaptor;

    TwainResult set(const Number& value, Cause cause) override;
};

class CamEnabledAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
};

// On while the back delivers any image.
class DuplexAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    void moveCameraSide(Number side);
};

// One side's streams as bits: 1 colour, 2 grey, 4 bitonal. The front must keep at least one.
// `side` is FRONT_SIDE or BACK_SIDE.
class SideAdaptor final : public NumberAdaptor {
public:
    SideAdaptor(const CapabilityContext& context, size_t side) : NumberAdaptor(context), m_side(side) {}

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    const size_t m_side;
};

// The scan resolution in dpi, which is the same in both directions.
class ResolutionAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
};

// One stream's resolution in dpi, up to the scan resolution. Set to just that, it follows it from then on.
class ResolutionStreamAdaptor final : public NumberAdaptor {
public:
    ResolutionStreamAdaptor(const CapabilityContext& context, EnumStreamResolution& resolution)
        : NumberAdaptor(context), m_resolution(resolution) {}

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    EnumStreamResolution& m_resolution;
};

// Whether colour images carry the scanner's ICC profile.
class IccAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
};

} // namespace kestra::twain
