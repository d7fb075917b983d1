// Tone, binarisation and colour filters.
#pragma once

#include "TW_DS/adaptors/context_adaptor.h"

namespace kestra::twain {

// Brightness or contrast: the profile's 0 to 100 are TWAIN's -1000 to 1000.
class ScaleAdaptor final : public BaseAdaptor<Number> {
public:
    explicit ScaleAdaptor(int& field) : m_field(field) {}

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    int& m_field;
};

// Writes all three channels and switches image adjustment on. Reads the green one.
class GammaAdaptor final : public FloatAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(float& value) override;
    TwainResult set(const float& value, Cause cause) override;
};

// A fixed or a dynamic threshold for the current camera, which must be a bitonal one.
class BitonalReductionAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
    bool isUnavailable() override;
};

// The fixed threshold. It can be written only while that is the reduction in force.
class BitonalThreshAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
    bool isUnavailable() override;
};

// The low-pass filter is the moiré filter.
class ImageFilterAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
};

// The colour channel that is dropped. This and the erase filters exclude each other, and the one written last wins.
class ChannelSeparateAdaptor final : public ListAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult getValues(std::vector<Number>& values) override;
    TwainResult setValues(const std::vector<Number>& values) override;
};

// Switches erase filter 0, 1 or 2.
class DropOutEnableAdaptor final : public NumberAdaptor {
public:
    DropOutEnableAdaptor(const CapabilityContext& context, size_t filter) : NumberAdaptor(context), m_filter(filter) {}

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    bool& filterSwitch() const;

    const size_t m_filter;
};

// A colour as 0x00BBGGRR.
class ColorAdaptor final : public BaseAdaptor<Number> {
public:
    explicit ColorAdaptor(MyColor& color) : m_color(color) {}

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    MyColor& m_color;
};

} // namespace kestra::twain
