// Double feeds, integrity, patch codes and barcodes.
#pragma once

#include "TW_DS/adaptors/context_adaptor.h"

namespace kestra::twain {

class DfDetectionAdaptor final : public ListAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult getValues(std::vector<Number>& values) override;
    TwainResult setValues(const std::vector<Number>& values) override;
};

// TWDP_DONOTIMPRINT is an event of each imprinter. So it is read once for each, and a list without it leaves it on.
class DfResponseAdaptor final : public ListAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult getValues(std::vector<Number>& values) override;
    TwainResult setValues(const std::vector<Number>& values) override;
};

class DfReactionAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
};

// The patch codes whose sheets lose their images.
class PatchDeleteAdaptor final : public ListAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult getValues(std::vector<Number>& values) override;
    TwainResult setValues(const std::vector<Number>& values) override;
};

// The integrity checks that are on.
class IntegrityDetectAdaptor final : public ListAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult getValues(std::vector<Number>& values) override;
    TwainResult setValues(const std::vector<Number>& values) override;
};

// Switches a reader for the current camera's sides, and leaves the other side as it is.
class ReadOnAdaptor : public NumberAdaptor {
public:
    ReadOnAdaptor(const CapabilityContext& context, EnumReadOn& readOn) : NumberAdaptor(context), m_readOn(readOn) {}

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    EnumReadOn& m_readOn;
};

class BarcodeEnableAdaptor final : public ReadOnAdaptor {
public:
    explicit BarcodeEnableAdaptor(const CapabilityContext& context)
        : ReadOnAdaptor(context, context.profiles.profile().scanner.barcodeReadon) {}
};

class PatchcodeEnableAdaptor final : public ReadOnAdaptor {
public:
    explicit PatchcodeEnableAdaptor(const CapabilityContext& context)
        : ReadOnAdaptor(context, context.profiles.profile().scanner.readon) {}
};

} // namespace kestra::twain
