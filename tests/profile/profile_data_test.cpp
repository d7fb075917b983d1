#include "profile/profile_data.h"

#include "profile/text_writer.h"
#include "tests/profile/fixtures.h"

#include <climits>
#include <sstream>

namespace kestra::test {
namespace {

using namespace std::literals;

// A line of data/fields.txt.
struct Field {
    std::string path;
    std::string stored;
    std::string fresh;
    Range range;
};

std::vector<Field> fieldTable() {
    std::vector<Field> fields;
    std::istringstream file(dataFile("fields.txt"));
    for (std::string line; std::getline(file, line);) {
        Field field;
        std::istringstream(line) >> field.path >> field.stored >> field.fresh >> field.range.min >> field.range.max;
        if (field.path != "#")
            fields.push_back(field);
    }
    return fields;
}

void expectColumn(const ProfileData& profile, std::string Field::*column) {
    const std::vector<Field> fields = fieldTable();
    size_t index = 0;
    forEachField(profile, [&](const std::string& path, const auto& leaf) {
        const Field& field = fields.at(index++);
        EXPECT_EQ(path + " " + writeRecord(leaf), field.path + " " + field.*column);
    });
    EXPECT_EQ(index, 503U);
}

TEST(ProfileData, FieldsStandInTheOrderThatScannersExpect) {
    ensureOwnSchemaVersion();
    const std::string text = dataFile("stored/158.txt");
    const ProfileData profile = profileOf(text);
    expectColumn(profile, &Field::stored);
    EXPECT_TRUE(text.starts_with(writeProfile(profile)));
}

TEST(ProfileData, FreshValues) {
    expectColumn(ProfileData{}, &Field::fresh);
    EXPECT_FALSE(isValid(ProfileData{}));
}

TEST(ProfileData, FactorySettings) {
    expectSameProfile(factoryProfile(), profileOf(dataFile("factory.txt")));
    EXPECT_TRUE(isConsistent(factoryProfile()));
}

TEST(ProfileData, EveryNumberHasItsRange) {
    const std::vector<Field> fields = fieldTable();
    ProfileData profile = factoryProfile();
    size_t index = 0;
    forEachField(profile, [&]<class T>(const std::string& path, T& leaf) {
        const auto [min, max] = fields.at(index++).range;
        if constexpr (std::same_as<FieldValueType<T>, int>) {
            // The last value is valid, which leaves the profile valid for the next field.
            for (const int value : {min - 1, max == INT_MAX ? INT_MIN : max + 1, min, max}) {
                leaf = T{value};
                EXPECT_EQ(isValid(profile), value == min || value == max) << path << " " << value;
            }
        }
    });
}

TEST(ProfileData, RulesBetweenFields) {
    const auto front = [](const char* name) { return "sides[0]."s + name; };
    const auto back = [](const char* name) { return "sides[1]."s + name; };
    const auto with = [](FieldValues values, const FieldValues& more) {
        for (const auto& [path, value] : more)
            values[path] = value;
        return values;
    };
    const FieldValues simplex{{back("enabledColor"), false}, {back("enabledBlankPageDetection"), true}};
    const FieldValues thickPaper{{"paper.thickness", 1},
                                 {"scanner.optimizeGap", false},
                                 {"scanner.dfDetectionOnDefault", false},
                                 {"scanner.stopAtInput", false}};
    const FieldValues unfilledBorders{{"imagePresets.borders", true}, {"imagePresets.enableBordersColor", false}};

    // Each row is a consistent profile, and changes of which any one makes it inconsistent.
    const std::pair<FieldValues, FieldValues> cases[] = {
        {{}, {{"paper.feederTimeout", 0}, {"counter[3].name", ""s}, {"imagePresets.whiteBg", true}}},
        {{}, {{front("enabledColor"), false}, {front("enabledStreamControl"), true}}},
        {{{back("enabledColor"), false}, {back("enabledStreamControl"), true}, {"scanner.readon", 2}},
         {{back("enabledGray"), true}, {back("enabledBitonal"), true}}},
        {{{back("blankPageDetection.markThres"), 25}}, {{back("blankPageDetection.deleteThres"), 26}}},
        {thickPaper,
         {{"scanner.optimizeGap", true}, {"scanner.dfDetectionOnDefault", true}, {"scanner.stopAtInput", true}}},
        {with(simplex, {{"scanner.barcode2DReadon", 2}}), {{"scanner.readon", 1}, {"scanner.barcodeReadon", 2}}},
        {{{"scanner.readAreaLeft", 3174}}, {{"scanner.readAreaRight", 3174}}},
        {{{"filterSettings.enableDropOut", true}},
         {{"filterSettings.enableEraseFilter1", true},
          {"filterSettings.enableEraseFilter2", true},
          {"filterSettings.enableEraseFilter3", true}}},
        {{{"paper.enableDeskew", false}},
         {{"scanner.intDetectW", true},
          {"scanner.intDetectH", true},
          {"scanner.intDetectSkew", true},
          {"scanner.intDetectDamage", true},
          {"scanner.intDetectBlankPageF", 1},
          {"scanner.intDetectBlankPageB", 2}}},
        {with(unfilledBorders, {{"imagePresets.bordersLeft", 200}}),
         {{"imagePresets.bordersTop", -1},
          {"imagePresets.bordersRight", 201},
          {"imagePresets.bordersBottom", 201},
          {"imagePresets.bordersLeft", 201},
          {"scanner.intDetectSkew", true}}},
        {{{"imagePresets.borders", true}, {"imagePresets.bordersLeft", -1500}},
         {{"imagePresets.enableBordersColor", false}}},
        {{{"scanner.imageSectionTop", 50}, {"scanner.imageSectionLeft", 2425}},
         {{"scanner.imageSectionTop", 51}, {"scanner.imageSectionLeft", 2426}, {"scanner.imageSectionWidth", INT_MAX}}},
    };
    for (const auto& [consistent, breaches] : cases) {
        EXPECT_TRUE(isConsistent(factoryProfile(consistent))) << breaches.begin()->first;
        for (const auto& breach : breaches)
            EXPECT_FALSE(isConsistent(factoryProfile(with(consistent, {breach})))) << breach.first;
    }
}

TEST(ProfileData, ImageOrderHoldsEachLetterOnce) {
    for (const std::string order : {"cgbCGB", "CGBcgB", "CGBcg", "CGBcgbx", "undefined"})
        EXPECT_EQ(isConsistent(factoryProfile({{"interfacing.ifImageOrder", order}})), order == "cgbCGB") << order;
}

} // namespace
} // namespace kestra::test
