// The rules between the fields of a profile.
#include "profile/profile_data.h"

#include <algorithm>

namespace kestra {
namespace {

constexpr Range UNFILLED_BORDER{0, 200};
constexpr int BARCODE_2D_MAX_BOTTOM = 800;

bool hasPlainStream(const ProfileSide& side) {
    return side.enabledColor || side.enabledGray || side.enabledBitonal;
}

bool isEnabled(const ProfileSide& side) {
    return hasPlainStream(side) || side.enabledStreamControl;
}

bool readsBack(EnumReadOn readOn) {
    return readOn == EnumReadOn::BACK || readOn == EnumReadOn::BOTH;
}

bool detectsIntegrity(const ProfileScanner& scanner) {
    return scanner.intDetectW || scanner.intDetectH || scanner.intDetectSkew || scanner.intDetectDamage ||
           scanner.intDetectBlankPageF != EnumIntBlankPage::OFF || scanner.intDetectBlankPageB != EnumIntBlankPage::OFF;
}

bool streamsAgree(const ProfileData& profile) {
    return isEnabled(profile.sides[FRONT_SIDE]) && std::ranges::all_of(profile.sides, [](const ProfileSide& side) {
               return !(side.enabledStreamControl && hasPlainStream(side)) &&
                      side.blankPageDetection.markThres >= side.blankPageDetection.deleteThres;
           });
}

bool feedingAgrees(const ProfileData& profile) {
    const ProfileScanner& scanner = profile.scanner;
    const bool specialPaper = profile.paper.thickness != EnumThickness::NORMAL;
    if (scanner.optimizeGap && (specialPaper || profile.imagePresets.whiteBg))
        return false;
    return !specialPaper || (!scanner.dfDetectionOnDefault && !scanner.stopAtInput);
}

bool codeReadingAgrees(const ProfileData& profile) {
    const ProfileScanner& scanner = profile.scanner;
    if ((readsBack(scanner.readon) || readsBack(scanner.barcodeReadon)) && !isEnabled(profile.sides[BACK_SIDE]))
        return false;
    return scanner.readAreaLeft < scanner.readAreaRight &&
           int64_t{scanner.imageSectionTop} + scanner.imageSectionHeight <= BARCODE_2D_MAX_BOTTOM &&
           int64_t{scanner.imageSectionLeft} + scanner.imageSectionWidth <= MAX_WIDTH;
}

bool filtersAgree(const ProfileFilterSettings& filters) {
    return !filters.enableDropOut ||
           (!filters.enableEraseFilter1 && !filters.enableEraseFilter2 && !filters.enableEraseFilter3);
}

bool deskewAgrees(const ProfileData& profile) {
    return profile.paper.enableDeskew || !detectsIntegrity(profile.scanner);
}

bool bordersAgree(const ProfileData& profile) {
    const ProfileImagePresettings& image = profile.imagePresets;
    if (!image.borders || image.enableBordersColor)
        return true;
    const std::array borders{image.bordersTop, image.bordersRight, image.bordersBottom, image.bordersLeft};
    return !detectsIntegrity(profile.scanner) &&
           std::ranges::all_of(borders, [](int border) { return UNFILLED_BORDER.contains(border); });
}

bool countersHaveNames(const ProfileData& profile) {
    return std::ranges::none_of(profile.counter, [](const ProfileCounter& counter) { return counter.name.empty(); });
}

} // namespace

bool isConsistent(const ProfileData& profile) {
    return isValid(profile) && streamsAgree(profile) && feedingAgrees(profile) && codeReadingAgrees(profile) &&
           filtersAgree(profile.filterSettings) && deskewAgrees(profile) && bordersAgree(profile) &&
           countersHaveNames(profile) &&
           std::ranges::is_permutation(profile.interfacing.ifImageOrder, DEFAULT_IMAGE_ORDER);
}

} // namespace kestra
