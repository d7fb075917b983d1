/*
 * Translates TWAIN's paper size, orientation and rotation to and from the profile's paper
 * settings. Two tables pair TWAIN's codes with the profile's enumerators and are searched in
 * either direction. Orientation and rotation share paperInputOrientation, so writing one can
 * change what the other reads.
 */
#include "TW_DS/adaptors/paper_adaptors.h"

#include "TW_DS/adaptors/code_table.h"

namespace kestra::twain {

namespace {

constexpr Coded<EnumPaperFormat> PAPER_SIZES[] = {
    {TWSS_MAXSIZE, EnumPaperFormat::LARGEST},
    {TWSS_A3, EnumPaperFormat::A3},
    {TWSS_A4, EnumPaperFormat::A4},
    {TWSS_A5, EnumPaperFormat::A5},
    {TWSS_A6, EnumPaperFormat::A6},
    {TWSS_A7, EnumPaperFormat::A7},
    {TWSS_ISOB4, EnumPaperFormat::ISO_B4},
    {TWSS_ISOB5, EnumPaperFormat::ISO_B5},
    {TWSS_ISOB6, EnumPaperFormat::ISO_B6},
    {TWSS_ISOB7, EnumPaperFormat::ISO_B7},
    {TWSS_USLEDGER, EnumPaperFormat::US_LEDGER},
    {TWSS_USLEGAL, EnumPaperFormat::US_LEGAL},
    {TWSS_USLETTER, EnumPaperFormat::US_LETTER},
    {TWSS_USEXECUTIVE, EnumPaperFormat::US_EXECUTIVE},
    {TWSS_USSTATEMENT, EnumPaperFormat::US_STATEMENT},
    {TWSS_NONE, EnumPaperFormat::USER_DEFINED},
};

constexpr Coded<EnumInputOrientation> ROTATIONS[] = {
    {0, EnumInputOrientation::DEGREES_0},
    {90, EnumInputOrientation::DEGREES_90},
    {180, EnumInputOrientation::DEGREES_180},
    {270, EnumInputOrientation::DEGREES_270},
};

} // namespace

TwainResult PaperFormatAdaptor::get(Number& value) {
    // A format without an entry in the table reads as A4, so reading does not fail on it.
    value = valueOf(PAPER_SIZES, profile().paper.formatSelection).value_or(TWSS_A4);
    return success();
}

TwainResult PaperFormatAdaptor::set(const Number& value, Cause) {
    return assign(profile().paper.formatSelection, codeOf(PAPER_SIZES, value), BAD_VALUE);
}

// Two profile fields give the four fixed orientations: landscape fed at 180 degrees is TWOR_ROT90,
// other landscape is TWOR_ROT270. An input of 90 or 270 degrees, which RotationAdaptor can write,
// does not count as upside down here.
TwainResult OrientationAdaptor::get(Number& value) {
    const ProfilePaper& paper = profile().paper;
    const bool upsideDown = paper.paperInputOrientation == EnumInputOrientation::DEGREES_180;
    if (paper.textOrientation)
        value = TWOR_AUTOTEXT;
    else if (paper.outputImageOrientationPl == EnumOutputImageOrientation::PORTRAIT)
        value = upsideDown ? TWOR_ROT180 : TWOR_ROT0;
    else
        value = upsideDown ? TWOR_ROT90 : TWOR_ROT270;
    return success();
}

TwainResult OrientationAdaptor::set(const Number& value, Cause) {
    ProfilePaper& paper = profile().paper;
    paper.textOrientation = value == TWOR_AUTOTEXT;
    // Automatic orientation leaves the other two fields as they were.
    if (paper.textOrientation)
        return success();
    // The inverse of get: TWOR_ROT90 becomes landscape at 180 degrees, and TWOR_ROT270 landscape
    // at 0.
    const bool landscape = value == TWOR_ROT90 || value == TWOR_ROT270;
    const bool upsideDown = value == TWOR_ROT90 || value == TWOR_ROT180;
    paper.outputImageOrientationPl =
        landscape ? EnumOutputImageOrientation::LANDSCAPE : EnumOutputImageOrientation::PORTRAIT;
    paper.paperInputOrientation = upsideDown ? EnumInputOrientation::DEGREES_180 : EnumInputOrientation::DEGREES_0;
    return success();
}

TwainResult RotationAdaptor::get(float& value) {
    return assign(value, valueOf(ROTATIONS, profile().paper.paperInputOrientation), OPERATION_ERROR);
}

TwainResult RotationAdaptor::set(const float& value, Cause) {
    // The cast drops the fraction, so 90.5 is looked up as 90, while 45 has no entry.
    return assign(profile().paper.paperInputOrientation, codeOf(ROTATIONS, static_cast<Number>(value)),
                  OPERATION_ERROR);
}

} // namespace kestra::twain
