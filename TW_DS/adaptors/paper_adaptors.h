// The size of the paper, and which way up it is fed and delivered.
#pragma once

#include "TW_DS/adaptors/context_adaptor.h"

namespace kestra::twain {

class PaperFormatAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
};

class OrientationAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
};

// The input orientation in degrees.
class RotationAdaptor final : public FloatAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(float& value) override;
    TwainResult set(const float& value, Cause cause) override;
};

} // namespace kestra::twain
