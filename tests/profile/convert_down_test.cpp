#include "profile/conversion/convert_down.h"

#include "tests/profile/fixtures.h"

#include <climits>

namespace kestra::test {
namespace {

ProfileData convertedDown(ProfileData profile, int schema) {
    convertProfileDown(profile, schema);
    return profile;
}

TEST(DownConversion, ValueIsReplacedBelowTheSchemaThatBroughtIt) {
    const struct {
        const char* path;
        int value;
        int schema;
        int below;
    } cases[] = {
        {"scanner.scanSpeed", 8, 136, 7},
        {"scanner.scanSpeed", 13, 136, 7},
        {"scanner.scanSpeed", 7, 93, 3},
        {"general.quickAccess1", 34, 129, 0},
        {"general.quickAccess4", 33, 125, 0},
        {"general.footswitch1", 30, 125, 0},
        {"general.footswitch4", 29, 119, 0},
        {"general.quickAccess2", 25, 98, 0},
        {"general.quickAccess2", 24, 82, 0},
        {"general.quickAccess3", 23, 81, 0},
        {"general.quickAccess3", 22, 70, 0},
        {"general.quickAccess3", 20, 70, 0},
        {"scanner.areaStop", 4000, 128, 3175},
        {"scanner.areaStart", NOT_SET, 128, 0},
        {"scanner.scanPauseEvent", 12, 120, 0},
        {"deleteImage.off", 34, 118, 0},
        {"paper.rearOutputTray", 33, 118, 0},
        {"scanner.intActivateEvent", 32, 116, 0},
        {"annotations.bates[1].stopOnceAt", 29, 116, 0},
        {"sides[1].color.subSampling", 3, 115, 1},
        {"imagePresets.resizeHeight", NOT_SET, 88, 600},
        {"imagePresets.resizeWidth", 4000, 88, 3175},
        {"sides[0].color.imageSectionTop", 12000, 88, 9999},
        {"sides[1].gray.imageSectionWidth", 50, 88, 100},
        {"sides[1].bitonal.imageSectionHeight", 10000, 88, 9999},
        {"annotations.bates[1].verti", 4000, 88, 3175},
    };
    for (const auto& [path, value, schema, below] : cases) {
        const ProfileData profile = factoryProfile({{path, value}});
        EXPECT_EQ(valuesOf(convertedDown(profile, schema)).at(path), FieldValue(value)) << path << value;
        EXPECT_EQ(valuesOf(convertedDown(profile, schema - 1)).at(path), FieldValue(below)) << path << value;
    }
}

TEST(DownConversion, OldestScannerGetsPercentagesAndNoOtherChange) {
    const FieldValues values{{"paper.switchRearOutputTray", 34},
                             {"paper.frontOutputTray", 34},
                             {"annotations.sides[0].startNextAt", 34},
                             {"annotations.bates[1].stopNextAt", 34},
                             {"general.quickAccess1", 26},
                             {"counter[0].incrBy", 28}};
    const ProfileData profile = factoryProfile(values);
    expectSameProfile(convertedDown(profile, 84), profile);

    ProfileData expected = profile;
    for (ProfileEraseFilter& filter : expected.filterSettings.eraseFilter) {
        filter.rangeHueMin = 5;
        filter.rangeHueMax = 59;
        filter.rangeSatMin = 53;
    }
    expectSameProfile(convertedDown(profile, 83), expected);
    expectSameProfile(convertedDown(profile, 69), expected);
}

TEST(DownConversion, RulesChainAndWildValuesStayWild) {
    ProfileData profile = factoryProfile({{"scanner.scanSpeed", 9},
                                          {"filterSettings.eraseFilter[0].rangeHueMin", INT_MIN},
                                          {"filterSettings.eraseFilter[0].rangeHueMax", INT_MIN}});
    convertProfileDown(profile, 69);
    EXPECT_EQ(profile.scanner.scanSpeed, EnumScanSpeed{3});
    EXPECT_EQ(profile.filterSettings.eraseFilter[0].rangeHueMin, -596'523'235);
}

TEST(DownConversion, RefusesSchemasOutOfReach) {
    EXPECT_EQ(failureOf([] { convertedDown({}, 159); }), assertion("158 >= targetSchemaNumber"));
    EXPECT_EQ(failureOf([] { convertedDown({}, 68); }), assertion("69 <= targetSchemaNumber"));
}

} // namespace
} // namespace kestra::test
