#include "TW_DS/triplets/image_description.h"

#include "TW_DS/image/conversion.h"
#include "TW_DS/log.h"
#include "TW_DS/twain/fix32.h"

#include <kestra/twain_custom.h>

#include <algorithm>

namespace kestra::twain {
namespace {

struct PaperLength {
    TW_UINT16 size;
    double inches;
};

constexpr PaperLength PAPER_LENGTHS[] = {
    {TWSS_A4, 11.7},    {TWSS_USLETTER, 11}, {TWSS_USLEGAL, 14},       {TWSS_A5, 8.27}, {TWSS_ISOB4, 13.9},
    {TWSS_ISOB6, 6.93}, {TWSS_USLEDGER, 17}, {TWSS_USEXECUTIVE, 10.5}, {TWSS_A6, 5.83}, {TWSS_A7, 5.83},
    {TWSS_ISOB5, 9.84}, {TWSS_ISOB7, 4.92},  {TWSS_USSTATEMENT, 8}};

constexpr double OTHER_PAPER_LENGTH = 16.5;
constexpr Number SCAN_WIDTH = 12;

double paperLength(Number size) {
    const auto* found = std::ranges::find(PAPER_LENGTHS, size, &PaperLength::size);
    return found == std::end(PAPER_LENGTHS) ? OTHER_PAPER_LENGTH : found->inches;
}

// A depth or compression that we do not know leaves PixelType as the application passed it.
void describe(const ImageProperties_t& image, TW_IMAGEINFO& info) {
    info.XResolution = info.YResolution = floatToFix32(static_cast<float>(image.resolution));
    info.ImageWidth = image.pixelsPerLine;
    info.ImageLength = static_cast<TW_INT32>(std::abs(int64_t{image.lines}));
    info.BitsPerPixel = static_cast<TW_INT16>(image.bitsPerPixel);

    const bool jpeg = image.compression == KES_IP_COMPRESSION_JPEG;
    const bool group4 = isGroup4(image.compression);
    const bool plain = image.compression == KES_IP_COMPRESSION_NONE;
    info.Compression = jpeg ? TWCP_JPEG : group4 ? TWCP_GROUP4 : TWCP_NONE;
    info.Planar = jpeg;

    if ((plain || jpeg) && (image.bitsPerPixel == COLOR_BITS || image.bitsPerPixel == GRAY_BITS)) {
        info.PixelType = image.bitsPerPixel == COLOR_BITS ? TWPT_RGB : TWPT_GRAY;
    } else if (plain || group4) {
        info.PixelType = TWPT_BW;
        info.BitsPerPixel = BITONAL_BITS;
    }
}

void fillSamples(TW_IMAGEINFO& info) {
    const bool color = info.BitsPerPixel >= COLOR_BITS;
    info.SamplesPerPixel = color ? 3 : 1;
    std::ranges::fill(info.BitsPerSample, 0);
    std::fill_n(info.BitsPerSample, info.SamplesPerPixel, color ? TW_INT16{GRAY_BITS} : info.BitsPerPixel);
}

} // namespace

TwainResult DatImageinfo::handle(TW_UINT16 message, TW_IMAGEINFO* info) {
    if (m_source.state.stage() < Stage::DsOpen)
        return failure(TWCC_SEQERROR);
    if (const TwainResult checked = checkRequest(message, MSG_GET, info); checked.failed())
        return checked;

    const TransferSlot::Content content = m_source.slot.content();
    if (content.marked) {
        info->ImageWidth = info->ImageLength = 0;
        return success();
    }
    if (content.image && m_source.state.stage() > Stage::DsOpen)
        describe(content.image->imageproperties, *info);
    else
        estimate(*info);
    fillSamples(*info);

    logInfo("BitsPerPixel ", info->BitsPerPixel);
    logInfo("Compression ", info->Compression);
    logInfo("Pixeltype ", info->PixelType);
    logInfo("ImageLength ", TW_INT32{info->ImageLength});
    logInfo("ImageWidth ", TW_INT32{info->ImageWidth});
    logInfo("XResolution", info->XResolution);
    logInfo("YResolution", info->YResolution);
    return success();
}

void DatImageinfo::estimate(TW_IMAGEINFO& info) const {
    const Number resolution = m_source.valueOf(ICAP_XRESOLUTION);
    const double length = paperLength(m_source.valueOf(ICAP_SUPPORTEDSIZES));
    info.Planar = true;
    info.XResolution = info.YResolution = intToFix32(static_cast<int32_t>(resolution));
    info.ImageLength = static_cast<TW_INT32>(static_cast<double>(resolution) * length);
    info.ImageWidth = static_cast<TW_INT32>(resolution * SCAN_WIDTH);
    info.Compression = static_cast<TW_UINT16>(m_source.valueOf(ICAP_COMPRESSION));
    info.BitsPerPixel = static_cast<TW_INT16>(m_source.valueOf(ICAP_BITDEPTH));
    info.PixelType = static_cast<TW_INT16>(m_source.valueOf(ICAP_PIXELTYPE));
}

TwainResult DatImagelayout::handle(TW_UINT16 message, TW_IMAGELAYOUT* layout) {
    const bool reads = message == MSG_GET || message == MSG_GETDEFAULT;
    const bool writes = message == MSG_SET || message == MSG_RESET;
    if (!m_source.stageIn(Stage::DsOpen, writes ? Stage::DsOpen : reads ? Stage::XferReady : Stage::Xferring))
        return failure(TWCC_SEQERROR);
    if (!reads && !writes)
        return failure(TWCC_BADPROTOCOL);
    if (!layout && message != MSG_RESET)
        return failure(TWCC_BADVALUE);

    if (writes) {
        m_frame = message == MSG_SET ? layout->Frame : DEFAULT.Frame;
        return success();
    }
    *layout = DEFAULT;
    if (message == MSG_GET) {
        layout->Frame = m_frame;
        layout->DocumentNumber = static_cast<TW_UINT32>(m_source.valueOf(KESCAP_COUNTER2));
        layout->PageNumber = static_cast<TW_UINT32>(m_source.valueOf(KESCAP_COUNTER1));
    }
    return success();
}

TwainResult DatIccProfile::handle(TW_UINT16 message, TW_MEMORY* memory) {
    if (m_source.state.stage() < Stage::XferReady)
        return failure(TWCC_SEQERROR);
    if (const TwainResult checked = checkRequest(message, MSG_GET, memory); checked.failed())
        return checked;

    m_lent = m_source.slot.iccProfile();
    if (m_lent && !m_lent->empty())
        *memory = {TWMF_DSOWNS | TWMF_POINTER, static_cast<TW_UINT32>(m_lent->size()),
                   const_cast<uint8_t*>(m_lent->data())};
    return success();
}

} // namespace kestra::twain
