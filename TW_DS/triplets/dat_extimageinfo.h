#pragma once

#include "TW_DS/source_context.h"
#include "TW_DS/triplets/image_description.h"

namespace kestra::twain {

// Answers, entry by entry, what the scanner found on the image in hand and did to its sheet.
class DatExtimageinfo final : public DataArgument<TW_EXTIMAGEINFO> {
public:
    DatExtimageinfo(const SourceContext& source, const DatImagelayout& layout) : m_source(source), m_layout(layout) {}

    TwainResult handle(TW_UINT16 message, TW_EXTIMAGEINFO* request) override;

private:
    void answer(TW_INFO& info, const ImageProperties_t& image);

    const SourceContext& m_source;
    const DatImagelayout& m_layout;
};

} // namespace kestra::twain
