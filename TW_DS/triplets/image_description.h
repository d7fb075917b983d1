// What the application can learn about an image before and while it takes it.
#pragma once

#include "TW_DS/source_context.h"

namespace kestra::twain {

// Describes the image that is held, or else estimates the next one from the capabilities.
class DatImageinfo final : public DataArgument<TW_IMAGEINFO> {
public:
    explicit DatImageinfo(const SourceContext& source) : m_source(source) {}

    TwainResult handle(TW_UINT16 message, TW_IMAGEINFO* info) override;

private:
    void estimate(TW_IMAGEINFO& info) const;

    const SourceContext& m_source;
};

// The frame is only echoed: the profile decides what is scanned.
class DatImagelayout final : public DataArgument<TW_IMAGELAYOUT> {
public:
    explicit DatImagelayout(const SourceContext& source) : m_source(source) {}

    TwainResult handle(TW_UINT16 message, TW_IMAGELAYOUT* layout) override;

    TW_FRAME frame() const { return m_frame; }

private:
    // 12.5 by 162.5 inches
    static constexpr TW_IMAGELAYOUT DEFAULT{{{0, 0}, {0, 0}, {12, 0x8000}, {162, 0x8000}}, 1, 1, 1};

    const SourceContext& m_source;
    TW_FRAME m_frame = DEFAULT.Frame;
};

class DatIccProfile final : public DataArgument<TW_MEMORY> {
public:
    explicit DatIccProfile(const SourceContext& source) : m_source(source) {}

    TwainResult handle(TW_UINT16 message, TW_MEMORY* memory) override;

private:
    const SourceContext& m_source;
    std::shared_ptr<const std::vector<uint8_t>> m_lent; // stays valid while the next image comes in
};

} // namespace kestra::twain
