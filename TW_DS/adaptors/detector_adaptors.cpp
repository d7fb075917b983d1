#include "TW_DS/adaptors/detector_adaptors.h"

#include "TW_DS/CapabilityDef/value_list.h"
#include "TW_DS/adaptors/camera_manager.h"
#include "TW_DS/adaptors/code_table.h"

namespace kestra::twain {

namespace {

using Switch = bool ProfileScanner::*;

constexpr EnumDfReaction NO_RESPONSE{3};

constexpr Coded<EnumDfReaction> DF_RESPONSES[] = {
    {TWDP_STOP, EnumDfReaction::STOP},
    {TWDP_STOPANDWAIT, EnumDfReaction::STOP_AND_WAIT},
};

constexpr Coded<EnumDfReaction> DF_REACTIONS[] = {
    {0, EnumDfReaction::STOP},
    {1, EnumDfReaction::STOP_AND_WAIT},
    {3, NO_RESPONSE},
    {4, EnumDfReaction{0}},
};

constexpr Coded<Switch> DF_DETECTIONS[] = {{TWDF_ULTRASONIC, &ProfileScanner::dfDetectionOnDefault}};

constexpr Coded<Switch> DELETED_PATCHES[] = {
    {TWPCH_PATCH1, &ProfileScanner::deletePatch1}, {TWPCH_PATCH2, &ProfileScanner::deletePatch2},
    {TWPCH_PATCH3, &ProfileScanner::deletePatch3}, {TWPCH_PATCH4, &ProfileScanner::deletePatch4},
    {TWPCH_PATCH6, &ProfileScanner::deletePatch6}, {TWPCH_PATCHT, &ProfileScanner::deletePatchT},
};

constexpr Coded<Switch> INTEGRITY_CHECKS[] = {
    {0, &ProfileScanner::intDetectW},
    {1, &ProfileScanner::intDetectH},
    {2, &ProfileScanner::intDetectSkew},
    {3, &ProfileScanner::intDetectDamage},
};

// Each side's check for a blank page has two modes, of which only one can be on.
struct BlankPageCheck {
    EnumIntBlankPage ProfileScanner::*field;
    EnumIntBlankPage mode;
};

constexpr Coded<BlankPageCheck> BLANK_PAGE_CHECKS[] = {
    {4, {&ProfileScanner::intDetectBlankPageF, EnumIntBlankPage{1}}},
    {5, {&ProfileScanner::intDetectBlankPageB, EnumIntBlankPage{1}}},
    {6, {&ProfileScanner::intDetectBlankPageF, EnumIntBlankPage{2}}},
    {7, {&ProfileScanner::intDetectBlankPageB, EnumIntBlankPage{2}}},
};

TwainResult listSwitches(std::span<const Coded<Switch>> table, const ProfileScanner& scanner,
                         std::vector<Number>& values) {
    for (const auto [value, field] : table) {
        if (scanner.*field)
            values.push_back(value);
    }
    return success();
}

// What the list leaves out is switched off.
TwainResult setSwitches(std::span<const Coded<Switch>> table, ProfileScanner& scanner,
                        const std::vector<Number>& values) {
    for (const auto [value, field] : table)
        scanner.*field = contains(values, value);
    return success();
}

bool readsSide(EnumReadOn readOn, EnumReadOn side) {
    return readOn == side || readOn == EnumReadOn::BOTH;
}

} // namespace

TwainResult DfDetectionAdaptor::getValues(std::vector<Number>& values) {
    return listSwitches(DF_DETECTIONS, profile().scanner, values);
}

TwainResult DfDetectionAdaptor::setValues(const std::vector<Number>& values) {
    return setSwitches(DF_DETECTIONS, profile().scanner, values);
}

TwainResult DfResponseAdaptor::getValues(std::vector<Number>& values) {
    const EnumDfReaction reaction = profile().scanner.reactiontoDFDetection;
    // Only a code above the known ones is refused. One that is not set lists no stop, like 0 and 3.
    if (reaction > NO_RESPONSE)
        return BAD_VALUE;
    if (const std::optional<Number> response = valueOf(DF_RESPONSES, reaction))
        values.push_back(*response);
    for (const ProfileAnnotationsSide& imprinter : profile().annotations.sides) {
        if (imprinter.stopAt == EnumEvent::DOUBLE_FEED || imprinter.stopOnceAt == EnumEvent::DOUBLE_FEED)
            values.push_back(TWDP_DONOTIMPRINT);
    }
    return success();
}

TwainResult DfResponseAdaptor::setValues(const std::vector<Number>& values) {
    EnumDfReaction& reaction = profile().scanner.reactiontoDFDetection;
    if (values.empty())
        reaction = NO_RESPONSE;
    for (const Number value : values)
        reaction = codeOf(DF_RESPONSES, value).value_or(reaction);
    if (contains(values, TWDP_DONOTIMPRINT)) {
        for (ProfileAnnotationsSide& imprinter : profile().annotations.sides)
            imprinter.stopOnceAt = EnumEvent::DOUBLE_FEED;
    }
    // Only the later of the two has been taken.
    return containsAll(values, {TWDP_STOP, TWDP_STOPANDWAIT}) ? CHECK_STATUS : success();
}

TwainResult DfReactionAdaptor::get(Number& value) {
    return assign(value, valueOf(DF_REACTIONS, profile().scanner.reactiontoDFDetection), BAD_VALUE);
}

TwainResult DfReactionAdaptor::set(const Number& value, Cause) {
    return assign(profile().scanner.reactiontoDFDetection, codeOf(DF_REACTIONS, value), BAD_VALUE);
}

TwainResult PatchDeleteAdaptor::getValues(std::vector<Number>& values) {
    return listSwitches(DELETED_PATCHES, profile().scanner, values);
}

TwainResult PatchDeleteAdaptor::setValues(const std::vector<Number>& values) {
    return setSwitches(DELETED_PATCHES, profile().scanner, values);
}

TwainResult IntegrityDetectAdaptor::getValues(std::vector<Number>& values) {
    const ProfileScanner& settings = profile().scanner;
    listSwitches(INTEGRITY_CHECKS, settings, values);
    for (const auto& [value, check] : BLANK_PAGE_CHECKS) {
        if (settings.*check.field == check.mode)
            values.push_back(value);
    }
    return success();
}

TwainResult IntegrityDetectAdaptor::setValues(const std::vector<Number>& values) {
    ProfileScanner& settings = profile().scanner;
    settings.intDetectBlankPageF = settings.intDetectBlankPageB = EnumIntBlankPage::OFF;
    for (const Number value : values) {
        if (const std::optional<BlankPageCheck> check = codeOf(BLANK_PAGE_CHECKS, value))
            settings.*check->field = check->mode;
    }
    return setSwitches(INTEGRITY_CHECKS, settings, values);
}

TwainResult ReadOnAdaptor::get(Number& value) {
    const bool bottom = cameras().currentCamera().side == CameraSide::Bottom;
    value = readsSide(m_readOn, bottom ? EnumReadOn::BACK : EnumReadOn::FRONT);
    return success();
}

TwainResult ReadOnAdaptor::set(const Number& value, Cause) {
    const CameraSide side = cameras().currentCamera().side;
    const bool front = side == CameraSide::Bottom ? readsSide(m_readOn, EnumReadOn::FRONT) : value != 0;
    const bool back = side == CameraSide::Top ? readsSide(m_readOn, EnumReadOn::BACK) : value != 0;
    if (front)
        m_readOn = back ? EnumReadOn::BOTH : EnumReadOn::FRONT;
    else
        m_readOn = back ? EnumReadOn::BACK : EnumReadOn::NONE;
    return success();
}

} // namespace kestra::twain
