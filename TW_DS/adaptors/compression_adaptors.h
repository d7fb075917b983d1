// The compression of the current camera's stream.
#pragma once

#include "TW_DS/adaptors/context_adaptor.h"

namespace kestra::twain {

// A compression that needs another file format or pixel type moves those with it, and the answer says so.
class CompressionAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    bool adjustFormat(Number compression);
    bool adjustForGroup4(Number format, Number pixelType);
};

// Takes 1 to 100 and TWAIN's names for low, medium and high.
class JpegQualityAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult validate(Number& value) override;
    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
};

// For the colour streams only.
class JpegSubsamplingAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
    bool isUnavailable() override;
};

// Like the pixel type, for the two kinds that JPEG can carry.
class JpegPixelTypeAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
    bool isUnavailable() override;
};

} // namespace kestra::twain
