#include "profile/conversion/convert.h"

#include "profile/codec.h"
#include "profile/conversion/layouts.h"
#include "profile/text_writer.h"
#include "tests/profile/fixtures.h"

#include <climits>

namespace kestra::test {
namespace {

using namespace std::literals;

const std::string INCONSISTENT = "Generated profile is not consistent!\n";

std::string convertedLine(int schema) {
    return "Profile with version " + toString(schema) + " converted to current version 158.\n";
}

// The stored text of a layout, without its header.
std::string storedBody(int layout) {
    const std::string text = dataFile("stored/" + toString(layout) + ".txt");
    return text.substr(text.find('('));
}

// The stored text of a layout, with some items changed.
template <class Layout>
std::string changedText(int schema, const FieldValues& changes) {
    Layout layout;
    readRecord(storedBody(schema), layout);
    assignValues(layout, changes);
    return toString(schema) + "," + writeRecord(layout);
}

class Conversion : public testing::Test {
protected:
    Conversion() { ensureOwnSchemaVersion(); }

    bool convert(int schema, const std::string& body) { return convertProfile(result, toString(schema) + "," + body); }

    void convertChanged(int schema, const FieldValues& changes) {
        const std::map<int, std::string (*)(int, const FieldValues&)> layouts{
            {15, changedText<ProfileData15>}, {40, changedText<ProfileData40>}, {55, changedText<ProfileData55>},
            {59, changedText<ProfileData59>}, {66, changedText<ProfileData66>}, {68, changedText<ProfileData68>}};
        convertProfile(result, layouts.at(schema)(schema, changes));
    }

    ConvertedProfile result{factoryProfile({{"name", "before"s}}), "stale\n"};
};

TEST_F(Conversion, StoredTextOfEveryLayout) {
    const std::string repairs = "StopAtInput turned off, because of Double Feed Events!\nShorterThan set to 2800!\n"
                                "LongerThan set to 2800!\nRemoved Output Change Tray Event!\n";
    const std::pair<int, int> groups[] = {{15, 29}, {40, 42}, {48, 50}, {55, 58}, {59, 61}, {66, 66}, {68, 68}};
    for (const auto& [first, last] : groups) {
        const ProfileData expected = profileOf(dataFile("converted/" + toString(first) + ".txt"));
        for (const int schema : {first, last}) {
            SCOPED_TRACE(schema);
            EXPECT_TRUE(convert(schema, storedBody(first)));
            EXPECT_EQ(result.messages, (first == 15 ? repairs : "") + convertedLine(schema));
            expectSameProfile(result.profile, expected);
        }
    }
}

TEST_F(Conversion, CompatibleSchemaIsOnlyNormalized) {
    ProfileData profile =
        factoryProfile({{"name", "mine"s}, {"imagePresets.whiteBg", true}, {"scanner.optimizeGap", false}});
    const std::string body = writeRecord(profile);
    profile.scanner.permitBlackPages = true;
    for (const int schema : {69, 158}) {
        EXPECT_TRUE(convert(schema, body));
        EXPECT_EQ(result.messages,
                  "Profile with version " + toString(schema) + " is fully compatible to current version 158.\n");
        expectSameProfile(result.profile, profile);
    }
}

TEST_F(Conversion, UnsupportedOrMalformedTextLeavesTheProfile) {
    for (const int schema : {1, 14, 30, 39, 43, 47, 51, 54, 62, 65, 67, 159}) {
        EXPECT_FALSE(convert(schema, storedBody(68)));
        EXPECT_EQ(result.messages, "Profile with version " + toString(schema) + " not supported!\n");
    }
    EXPECT_EQ(failureOf([&] { convert(0, storedBody(68)); }), assertion("m_schemaVersion > 0"));
    EXPECT_EQ(failureOf([&] { convert(55, storedBody(48)); }), assertion("s"));
    EXPECT_EQ(result.messages, "");
    EXPECT_EQ(result.profile, factoryProfile({{"name", "before"s}}));
}

TEST_F(Conversion, ShortListInventsNoSettings) {
    const std::string body = storedBody(68);
    ProfileData68 layout;
    readRecord(body, layout);
    const std::string sides = writeRecord(layout.sides);
    const std::string front = writeRecord(layout.sides[FRONT_SIDE]);
    const auto withSides = [&](const std::string& list) {
        return std::string(body).replace(body.find(sides), sides.size(), "(" + list + ")");
    };

    EXPECT_TRUE(convert(68, withSides(front + "," + front + ",(0)")));
    EXPECT_EQ(result.profile.sides[BACK_SIDE], result.profile.sides[FRONT_SIDE]);

    EXPECT_FALSE(convert(68, withSides(front)));
    EXPECT_EQ(result.messages, convertedLine(68) + INCONSISTENT);
    EXPECT_EQ(result.profile.sides[BACK_SIDE], ProfileSide{});
}

// The layouts borrow members from the current records, whose defaults must not leak into them.
TEST(Layouts, ItemsThatATextLacksAreUnset) {
    const auto presetItems = [](const auto& layout) {
        FieldValues values = valuesOf(layout);
        std::erase_if(values, [](const auto& item) {
            return item.second == FieldValue(NOT_SET) || item.second == FieldValue(false) ||
                   item.second == FieldValue("undefined"s);
        });
        return values;
    };
    EXPECT_EQ(presetItems(ProfileData15{}), (FieldValues{{"paper.cameraThreshold", 50},
                                                         {"sides[0].blankPageDetection.sensitivity", 50},
                                                         {"sides[1].blankPageDetection.sensitivity", 50}}));
    for (const FieldValues& items :
         {presetItems(ProfileData40{}), presetItems(ProfileData48{}), presetItems(ProfileData55{})})
        EXPECT_EQ(items, FieldValues{});
    for (const FieldValues& items :
         {presetItems(ProfileData59{}), presetItems(ProfileData66{}), presetItems(ProfileData68{})})
        EXPECT_EQ(items, (FieldValues{{"scanner.dfVerifications", 0}}));
}

TEST_F(Conversion, EventsAreRenumbered) {
    const struct {
        int schema;
        std::string path;
        std::map<int, int> storedToCurrent;
    } cases[] = {
        {59, "paper.outTray1", {{7, 7}, {8, 9}, {14, 15}, {15, 17}, {NOT_SET, NOT_SET}, {INT_MAX, INT_MAX}}},
        {59, "scanner.scanPauseEvent", {{7, 7}, {8, 9}, {15, 16}}},
        {55, "paper.rearOutputTray", {{8, 9}, {9, 11}, {16, 19}}},
        {55, "paper.nextRearOutputTray", {{8, 9}, {9, 11}, {15, 18}, {16, 21}}},
        {40, "counter[3].resetBy", {{12, 14}, {13, 17}}},
        {15, "scanner.activateEvent", {{9, 17}, {12, 14}, {13, 18}, {14, 18}}},
        {15, "counter[0].incrBy", {{9, 11}, {13, 18}, {14, 17}}},
        {15, "annotations.sides[1].stopAt", {{13, 18}, {14, 17}}},
        {15, "paper.currentRearOutputTray", {{9, 18}, {13, 17}}},
    };
    for (const auto& [schema, path, events] : cases) {
        for (const auto& [stored, current] : events) {
            convertChanged(schema, {{path, stored}});
            EXPECT_EQ(valuesOf(result.profile).at(path), FieldValue(current)) << schema << path << stored;
        }
    }
}

TEST_F(Conversion, EraseFilters) {
    const auto item = [](const char* name) { return "filterSettings.eraseFilter[2]."s + name; };
    const struct {
        int schema;
        FieldValues stored;
        const char* field;
        int value;
    } cases[] = {
        {68, {{item("satPercent"), 20}}, "rangeSatMin", 51},
        {68, {{item("lumaPercent"), 100}}, "rangeLumaMax", 254},
        {68, {{item("huePercent"), 1'193'046'472}}, "rangeHueMin", INT_MAX},
        {68, {{item("satPercent"), INT_MIN}}, "rangeSatMax", INT_MIN},
        {66, {{item("hueLevel"), 0}}, "rangeHueMax", 10},
        {66, {{item("hueLevel"), 2}}, "rangeHueMax", 39},
        {66, {{item("hueLevel"), 3}}, "rangeHueMax", 36},
        {66, {{item("hueLevel"), NOT_SET}}, "rangeHueMax", 36},
        {66, {{item("satMin"), INT_MIN}, {item("satMax"), INT_MAX}}, "rangeSatMin", INT_MAX},
    };
    for (const auto& [schema, stored, field, value] : cases) {
        convertChanged(schema, stored);
        EXPECT_EQ(valuesOf(result.profile).at(item(field)), FieldValue(value)) << stored.begin()->first;
    }
}

TEST_F(Conversion, Schema15IsRepaired) {
    const std::string turned = "VOLA DIN A3 Workaround active!\n";
    const std::string format = "paper.formatSelection", input = "paper.paperInputOrientation",
                      output = "paper.outputImageOrientationPl";
    const FieldValues sound{{format, 1},
                            {input, 0},
                            {output, 0},
                            {"paper.changeTray", 0},
                            {"scanner.deactivateEvent", 0},
                            {"scanner.activateEvent", 0},
                            {"scanner.deactivateNextEvent", 0},
                            {"scanner.shorterThan", 600},
                            {"scanner.longerThan", 2800}};
    const struct {
        FieldValues stored;
        FieldValues repaired;
        std::string messages;
    } cases[] = {
        {{}, {{"scanner.stopAtInput", true}}, ""},
        {{{format, 2}, {input, 3}}, {{output, 0}}, ""},
        {{{input, 2}, {output, 1}}, {{output, 0}}, turned},
        {{{input, 3},
          {"scanner.deactivateNextEvent", 1},
          {"scanner.shorterThan", NOT_SET},
          {"scanner.longerThan", 2801},
          {"paper.changeTray", NOT_SET}},
         {{output, 1},
          {"scanner.stopAtInput", false},
          {"scanner.shorterThan", 600},
          {"scanner.longerThan", 2800},
          {"paper.changeTray", 0}},
         turned + "StopAtInput turned off, because of Double Feed Events!\nShorterThan set to 600!\n"
                  "LongerThan set to 2800!\nRemoved Output Change Tray Event!\n"},
    };
    for (auto [stored, repaired, messages] : cases) {
        stored.insert(sound.begin(), sound.end());
        convertChanged(15, stored);
        EXPECT_EQ(result.messages, messages + convertedLine(15));
        for (const auto& [path, value] : repaired)
            EXPECT_EQ(valuesOf(result.profile).at(path), value) << path;
    }
}

} // namespace
} // namespace kestra::test
