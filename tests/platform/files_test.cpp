// These run on Windows' own functions and on the native stand-ins, and so hold the two together.

#include "platform/files.h"
#include "platform/ini_file.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace kestra::test {
namespace {

using namespace platform;

// One file is written with forward slashes and read back through each spelling. The raw string
// really does contain a doubled backslash after the drive.
TEST(Files, AllSpellingsOfTheDataFolderNameOnePlace) {
    const Sandbox sandbox;
    const auto file = sandbox.makeFile("C:/ProgramData/Kestra/KestraU3/config.ini", "content");

    EXPECT_EQ(readFile(toPath(R"(C:\\ProgramData\Kestra\KestraU3\config.ini)")), "content");
    EXPECT_EQ(readFile(toPath(expandEnvironment("%PROGRAMDATA%/Kestra/KestraU3/config.ini"))), "content");
    EXPECT_EQ(readFile(knownFolder(KnownFolder::ProgramData) / "Kestra/KestraU3/config.ini"), "content");
    EXPECT_EQ(readFile(toPath(toText(file))), "content");
    // An unknown name and a lone percent sign stay as they are.
    EXPECT_EQ(expandEnvironment("%NO_SUCH_NAME%/100%"), "%NO_SUCH_NAME%/100%");
}

TEST(Files, ReportFailureAndLeaveNothingBehind) {
    const Sandbox sandbox;
    const auto file = sandbox.makeFile("folder/file", "old");

    EXPECT_TRUE(replaceFile(file, "new\r\n"));
    EXPECT_EQ(readFile(file), "new\r\n");
    EXPECT_FALSE(replaceFile(file.parent_path(), "a folder cannot be replaced"));
    // The scratch folder may hold nothing but "folder", so a failed replacement must not leave a
    // temporary file beside its target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sandbox.scratch()), {}), 1);

    EXPECT_FALSE(readFile(file.parent_path()));
    EXPECT_FALSE(readFile(sandbox.scratch() / "missing"));
    EXPECT_FALSE(writeFile(sandbox.scratch() / "missing/file", ""));
    EXPECT_TRUE(isReadWrite(file.parent_path()));
    EXPECT_FALSE(isReadWrite(toPath("")));
}

TEST(IniFile, ReadsAsWindowsDoes) {
    const Sandbox sandbox;
    const IniFile ini(sandbox.makeFile("read.ini", "[Other]\r\nonly=elsewhere\r\n"
                                                   "[Main]\r\n  Padded  =  a b  \r\nquoted=\" a \"\r\nhalf=\"a\r\n"
                                                   ";hidden=1\r\nremark=a ; b\r\ntwice=1\r\ntwice=2\r\nempty=\n"
                                                   "negative=-12\r\nhex=0x1F\r\ntail=12abc\r\nword=abc\r\n"));
    // Keys and sections ignore case, and the first of two equal keys wins. One matching pair of
    // quotes is removed and the blanks inside it are kept, but a single quote stays. A semicolon
    // starts a remark only at the start of a line, and an empty value is a value, so it does not
    // bring the default.
    const std::pair<const char*, const char*> texts[] = {
        {"PADDED", "a b"},   {"quoted", " a "}, {"half", "\"a"}, {"hidden", "none"},
        {"remark", "a ; b"}, {"twice", "1"},    {"empty", ""},   {"only", "none"},
    };
    // The default loses its trailing blanks too, so "none  " comes back as "none".
    for (const auto& [key, value] : texts)
        EXPECT_EQ(ini.text("main", key, "none  "), value) << key;
    // The limit counts characters without a terminator: three of "a ; b" are "a ;".
    EXPECT_EQ(ini.text("Main", "remark", "", 3), "a ;");

    // Reading stops at the first character that is no digit, so 12abc is 12 and abc is 0. Unlike
    // for texts, an empty value here gives the default of 7.
    const std::pair<const char*, int> integers[] = {{"negative", -12}, {"hex", 31},  {"tail", 12},
                                                    {"word", 0},       {"empty", 7}, {"missing", 7}};
    for (const auto& [key, value] : integers)
        EXPECT_EQ(ini.integer("Main", key, 7), value) << key;
}

TEST(IniFile, WritesAsWindowsDoes) {
    const Sandbox sandbox;
    const IniFile ini(sandbox.scratch() / "write.ini");

    EXPECT_TRUE(ini.write("A", "one", "1") && ini.write("B", "two", "2") && ini.write("a", "three", "3"));
    // The steps run from left to right and build on each other. Section "a" above joined [A], and
    // removing the only key of [B] leaves its heading, under which the new key is then written.
    EXPECT_TRUE(ini.write("A", "one", "again") && ini.remove("B", "TWO") && ini.write("B", "a note", ""));
    EXPECT_EQ(readFile(ini.path()), "[A]\r\none=again\r\nthree=3\r\n[B]\r\na note=\r\n");
    // A missing folder is not created, so the write fails.
    EXPECT_FALSE(IniFile(sandbox.scratch() / "missing/write.ini").write("A", "one", "1"));
}

} // namespace
} // namespace kestra::test
