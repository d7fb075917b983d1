// What the scanner decides by the content of a page: whether it is blank, and whether it needs colour.
#pragma once

#include "TW_DS/adaptors/context_adaptor.h"

namespace kestra::twain {

// For the current camera's sides. TWBP_AUTO leaves blank pages to the scanner's detection, and a size in bytes has
// the data source drop smaller images.
class BlankPageAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    int32_t& minimumSize(const ProfileSide& side);

    std::array<int32_t, SIDE_COUNT> m_minimumSizes{};
};

// The threshold for deleting a page, which may not lie above the one for marking it.
class BlankPageDelete final : public BaseAdaptor<Number> {
public:
    explicit BlankPageDelete(ProfileStreamBlankPageDetection& detection) : m_detection(detection) {}

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    ProfileStreamBlankPageDetection& m_detection;
};

// Stream control takes the place of a side's three streams.
class ColorDetectionMode final : public BaseAdaptor<Number> {
public:
    enum class Kind {
        Enable,         // stream control as such
        AutomaticActive // stream control that detects colour
    };

    ColorDetectionMode(ProfileSide& side, Kind kind) : m_side(side), m_kind(kind) {}

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    ProfileSide& m_side;
    const Kind m_kind;
};

// Colour detection with all its criteria, for the current camera's sides.
class ColorDetectionAutomatic final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    static void applyToSide(ProfileSide& side, bool on);
};

// What becomes of the images that stream control did not choose.
class ColorDetectionHandling final : public BaseAdaptor<Number> {
public:
    explicit ColorDetectionHandling(ProfileStreamControl& control) : m_control(control) {}

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    ProfileStreamControl& m_control;
};

} // namespace kestra::twain
