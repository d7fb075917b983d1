/*
 * Checks the way from a result code to an ISIS error and on to the text a user reads, including
 * the choice of language module. The code and name tables are plain functions and need no shell.
 * The texts are read through the block of a started ProbedShell, and since the language is settled
 * during start(), language files and settings are put in place first.
 */
#include "isis/common/result_codes.h"
#include "tests/isis/shell/probed_shell.h"

#include <gmock/gmock.h>

#include <map>

namespace kestra::test {
namespace {

using namespace isis;

TEST(ResultCodes, MapToIsisErrors) {
    // Grouped by the error they lead to. The errors are positive here, whereas the texts below are
    // asked for with negative numbers. UINT32_MAX stands for a code outside the tables and shares
    // 4523 with several known ones.
    const std::map<int, std::vector<uint32_t>> codesOfError = {
        {0, {0}},
        {4400, {502}},
        {4401, {2007}},
        {4404, {501}},
        {4405, {21, 24, 124, 220, 500, 503}},
        {4406, {22, 240}},
        {4408, {231, 233, 504}},
        {4410, {43, 143, 232, 2001, 2014}},
        {4415, {20, 201, 2005}},
        {4426, {603}},
        {4429, {601}},
        {4432, {2004}},
        {4435, {602}},
        {4437, {509, 510, 511, 512, 2003}},
        {4438, {230, 250, 508}},
        {4500, {2000}},
        {4511, {2002}},
        {4514, {2008, 2013}},
        {4518, {202, 2006}},
        {4523, {120, 122, 204, 251, 513, 600, 2016, UINT32_MAX}},
        {4589, {505, 506, 507}},
        {4594, {23, 40, 44, 50, 58, 123, 140, 144, 150, 158, 2015}},
        {4701, {604}},
        {4800, {30, 130, 210}},
    };
    for (const auto& [error, codes] : codesOfError) {
        for (const uint32_t code : codes)
            EXPECT_EQ(MapErrorToIsis(code), error) << code;
    }
}

TEST(ResultCodes, HaveNames) {
    EXPECT_STREQ(ResultName(157), "KesUsbError CRC_MISMATCH2");
    EXPECT_STREQ(ResultName(2006), "Drv_Error_KESAPI_FUNC_MISS");
    // Unknown numbers get a fixed name in each table, so the result can be printed without a
    // check.
    EXPECT_STREQ(ResultName(999), "ERROR_UNKNOWN");
    EXPECT_STREQ(StateName(3), "UNKNOWN STATE");
    EXPECT_STREQ(ControlTypeName(603), "CTYPE_SCANERROR_PAPERJAM");
    EXPECT_STREQ(ControlTypeName(31), "CTYPE_UNKNOWN");
}

TEST(Texts, ExplainErrors) {
    ProbedShell shell;
    ASSERT_EQ(shell.start(), 0);
    EXPECT_EQ(shell.errorText(0), "OK");
    EXPECT_EQ(shell.errorText(-129), "Kestra Travon USB3 Driver");
    EXPECT_EQ(shell.errorText(-4502), "Tag not found.[-4502]");
    // 0xEE6A is 61034, or 65536 - 4502, so the 16-bit form must be read as the same negative
    // error.
    EXPECT_EQ(shell.errorText(0xEE6A), "Tag not found.[-4502]") << "the high half of a status";
    EXPECT_EQ(shell.errorText(-4802), "Invalid Area[-4802]");
    EXPECT_EQ(shell.errorText(-4514), "Unknown Errorcode[-4514]");
    // Eight bytes hold seven characters and the terminator.
    EXPECT_EQ(shell.errorText(-4502, 8), "Tag not");
}

TEST(Texts, ComeFromTheFirstLanguageModuleOfThisRelease) {
    constexpr const char* GERMAN = "Kein Blatt im Einzug.[-4401]";
    constexpr const char* ENGLISH = "No page was found in the feeder.[-4401]";
    // The file's extension is the language number in two hexadecimal digits, so 12 looks for l0c
    // and then falls back to l09. A module of another release is logged and passed over, but
    // languageId keeps the number asked for. With the setting 0 the localisation library decides:
    // its 0x0407 gives 7, and without such a library the language is 9.
    const struct {
        const char* setting;
        std::map<std::string, std::string> files;
        uint32_t language;
        const char* text;
        bool logsMismatch = false;
    } cases[] = {
        {"7", {{"KesUsb3.l07", "GermanProbe.dll"}}, 7, GERMAN},
        {"7", {{"KesUsb3.l07", "OldBridgeProbe.dll"}}, 7, ENGLISH, true},
        {"12", {{"KesUsb3.l0c", "OldBridgeProbe.dll"}, {"KesUsb3.l09", "GermanProbe.dll"}}, 12, GERMAN, true},
        {"0", {{"KesUsb3.l07", "GermanProbe.dll"}}, 9, ENGLISH},
        {"0", {{"KesUsb3.l07", "GermanProbe.dll"}, {"PIXLOCN.DLL", "GermanProbe.dll"}}, 7, GERMAN},
        {"0", {{"PIXLOCN.DLL", "OldBridgeProbe.dll"}}, 0, ENGLISH},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::PrintToString(row.files));
        ProbedShell shell;
        enableDriverLog();
        setDriverSetting("Language", row.setting);
        for (const auto& [name, library] : row.files)
            shell.installAs(library, name);
        // It has to be loaded before the first message, when the shell chooses its language.
        const auto localisation = platform::Module::load(shell.folder / "PIXLOCN.DLL");

        ASSERT_EQ(shell.start(), 0);
        EXPECT_EQ(shell.block->languageId, row.language);
        EXPECT_EQ(shell.errorText(-4401), row.text);
        EXPECT_EQ(driverLog().find(" WRONG VERSION ' 1008 ' (1009 expected)\r\n") != std::string::npos,
                  row.logsMismatch);
        // This compares pointers, which works because the rows use the same constant. A row with
        // its own copy of the text might skip these checks.
        if (row.text == GERMAN) {
            // An error that the German module lacks gets the module's own fallback and not the
            // English text.
            EXPECT_EQ(shell.errorText(-4502), "Unknown Error Code [-4502]");
            // Traces stay in English whatever language the user sees.
            EXPECT_THAT(shell.block->messageTrace(PIX_DRV_SPAGE, 0, 0, Status::error(4401).word()),
                        testing::EndsWith(ENGLISH));
        }

        shell.host.unload();
        // A language module that stayed loaded would outlive the shell and could be found again by
        // the next row.
        for (const char* name : {"KesUsb3.l07", "KesUsb3.l09", "KesUsb3.l0c"})
            EXPECT_FALSE(platform::Module::loaded(name)) << name;
    }
}

} // namespace
} // namespace kestra::test
