// What needs no scanner: names, fixed-point numbers, texts, and the test host's own bookkeeping.
#include "TW_DS/log.h"
#include "TW_DS/text/endorser.h"
#include "TW_DS/text/split.h"
#include "TW_DS/twain/fix32.h"
#include "TW_DS/twain/names.h"
#include "platform/files.h"
#include "tests/support/sandbox.h"
#include "tests/support/twain_memory.h"

#include <gmock/gmock.h>
#include <kestra/twain_custom.h>

#include <cmath>

namespace kestra::test {

using namespace kestra::twain;
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Runs the action with a log of the most detailed level and returns what was written, or an empty
// text if the file cannot be read.
std::string logOf(auto action) {
    const Sandbox sandbox;
    const auto file = sandbox.scratch() / "test.log";
    {
        // The inner block destroys the log before the file is read, while the sandbox that holds
        // the file lives on until the return.
        const LogFile log(file, Severity::Trace);
        action();
    }
    return platform::readFile(file).value_or("");
}

TEST(TwainNames, KnownNumbersHaveTheirNamesAndOthersTheFallback) {
    // The fallback is the number in lowercase hex without leading zeros, not cut to 16 bits:
    // 0x10001 stays whole. Some constants that do exist, such as KESCAP_FEEDERSIDE, have no name
    // and get it too.
    const std::pair<std::string, const char*> cases[] = {
        {capName(0x1034), "CAP_CAMERASIDE"},          {capName(0x83A3), "KESCAP_FR_B_EXTENDED"},
        {capName(KESCAP_FEEDERSIDE), "ID<0x82f0>"},   {twrcName(0x8000), "TWRC_CUSTOMBASE"},
        {twrcName(KESRC_NO_IMAGE_YET), "ID<0x8001>"}, {twccName(7), "ID<0x7>"},
        {twonName(0xFFFF), "TWON_DONTCARE16"},        {datName(DAT_METRICS), "ID<0x13>"},
        {msgName(KESMSG_FEEDER_LEFT), "ID<0x8002>"},  {dgName(0x10001), "ID<0x10001>"},
        {tweiName(0x801F), "KES_TWEI_SCANNERNAME"},   {twdeName(0x8005), "KESDE_FEEDERNEXTLOADED"},
        {twdeName(KESDE_ERROR_222), "ID<0x8009>"},    {twstName(5), "TWST_DSCONFIG"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(name, expected);
}

TEST(TwainNames, ItemsAreShownByTheirType) {
    // Exactly 33 characters and no NUL, so reading a TWTY_STR32 must stop by length; one more
    // would be past the end of the vector.
    const std::vector<char> unterminated(33, 'x');
    const auto text = reinterpret_cast<TW_UINTPTR>(unterminated.data());
    // An item is cut to the width of its type first: 0x141 becomes 0x41, shown as the character A,
    // and 0x1FFFE becomes 0xFFFE, which is -2 when signed.
    const std::pair<std::string, std::string> cases[] = {
        {itemToString(TWTY_UINT8, 0x141), "A"},
        {itemToString(TWTY_INT16, 0x1FFFE), "-2"},
        {itemToString(TWTY_INT32, 0xFFFFFFFE), "-2"},
        {itemToString(TWTY_UINT32, 0xFFFFFFFE), "4294967294"},
        {itemToString(TWTY_BOOL, 0x10001), "1"},
        {itemToString(TWTY_STR32, text), std::string(33, 'x')},
        {itemToString(TWTY_HANDLE, reinterpret_cast<TW_UINTPTR>("whole")), "whole"},
        {itemToString(TWTY_STR255, 0), "Error: string is null"},
        {itemToString(TWTY_FIX32, 1), "Error type 7"},
    };
    for (const auto& [shown, expected] : cases)
        EXPECT_EQ(shown, expected);
}

TEST(Fix32, RoundsWhatFitsAndClampsTheRestWithAnError) {
    struct Case {
        float value;
        const char* converted;
        // The value as the log prints it; empty if it fits and nothing may be logged.
        std::string overflow;
    };
    // The pair is the whole part and the fraction in 65536ths: 0.2 * 65536 is 13107.2, hence
    // 13107. For -1.5 it is -2 + 32769 / 65536, one step above the exact value. 32767 is the
    // largest value that fits, so 32767.5 is clamped already, and a NaN takes the upper limit.
    const Case cases[] = {
        {2, "2 (2, 0)"},
        {2.2F, "2.2 (2, 13107)"},
        {-1.5F, "-1.49998 (-2, 32769)"},
        {-32768, "-32768 (-32768, 0)"},
        {32767, "32767 (32767, 0)"},
        {32767.5F, "32768 (32767, 65535)", "32767.5"},
        {-32768.5F, "-32768 (-32768, 0)", "-32768.5"},
        {-4000000, "-32768 (-32768, 0)", "-4000000"},
        {3e9F, "32768 (32767, 65535)", "3e+09"},
        {NAN, "32768 (32767, 65535)", "nan"},
    };
    for (const auto& [value, converted, overflow] : cases) {
        SCOPED_TRACE(value);
        std::ostringstream shown;
        const std::string log = logOf([&, value = value] { shown << floatToFix32(value); });
        EXPECT_EQ(shown.str(), converted);
        if (overflow.empty())
            EXPECT_EQ(log, "");
        else
            EXPECT_THAT(log, HasSubstr("Overflow: value does not fulfill -32768 < " + overflow + " < 32767"));
    }
}

// Replaced text is not scanned again. "%1S%1Su" becomes "%PT1%%PT1%u", whose last two characters
// look like the counter "%u"; a second pass would replace them. Tokens that are not known stay as
// they are.
TEST(Endorser, OldTokensAreReplacedInOnePass) {
    const std::tuple<void (*)(std::string&), const char*, const char*> cases[] = {
        {convertfromZ14Z15, "", ""},
        {convertfromZ14Z15, "No. %05u/%01u/%7u/%010u%", "No. %NMC5%%CNT1%/%CNT1%/%CNT1%/%NMC10%%CNT1%%"},
        {convertfromZ14Z15, "%10W%2W%0D%8D%2T%2L", "%CD05%%CD02%%DATE1%%MONTH%%TIME4%%LSOFF%"},
        {convertfromZ14Z15, "%4T %5U %11u %6S", "%4T %5U %11u %6S"},
        {convertfromZ14Z15, "%1S%1Su", "%PT1%%PT1%u"},
        {convertfromZ14Z15, "%DATE1%1u", "%DATE1%CNT1%"},
        {convertfromZ16, "\033551 \033703 \0336080 %1S", "%NMC10%%SID% Modulo7 n.a.! %TIME7%0 %1S"},
        {convertfromZ16, "\033801\033\033802\03380", "\033801\033%NMC2%%CNT1%\03380"},
    };
    // For convertfromZ16 a token is an escape character and three digits. In "\0336080" the code
    // is 608 and the final 0 is plain text; a lone escape or one with two digits is kept.
    for (const auto& [convert, old, expected] : cases) {
        std::string text = old;
        convert(text);
        EXPECT_EQ(text, expected);
    }

    std::string text = "a%u";
    const std::string log = logOf([&] { convertfromZ14Z15(text); });
    EXPECT_THAT(log, HasSubstr("convertfromZ14Z15 from: \"a%u\""));
    EXPECT_THAT(log, HasSubstr("convertfromZ14Z15 to:   \"a%CNT1%\""));
}

TEST(SplitText, KeepsEmptyPiecesAndEndsAtANul) {
    using namespace std::string_view_literals;
    EXPECT_THAT(splitText("", "\\/"), ElementsAre(""));
    EXPECT_THAT(splitText("/a\\b//c/", "\\/"), ElementsAre("", "a", "b", "", "c", ""));
    // The sv literal keeps the length beyond the NUL, so it is splitText that has to stop there.
    EXPECT_THAT(splitText("a/b\0/c"sv, "/"), ElementsAre("a", "b"));
}

// Every other TWAIN test relies on this to notice a leak.
TEST(TwainMemory, ReportsEachMisuseOfAHandle) {
    TwainMemory memory;
    TW_HANDLE handle = memory.allocate(4);
    memory.unlock(handle);
    // New memory must not start out as zero, so that code relying on cleared memory is noticed.
    // The lock taken here is left in place on purpose for the next line.
    EXPECT_NE(*static_cast<uint8_t*>(memory.lock(handle)), 0);
    memory.free(handle);
    memory.free(handle);
    // The argument is the number of allocations that still succeed: 7 bytes are granted, 9 are
    // not.
    memory.failAllocation(1);
    EXPECT_NE(memory.allocate(7), nullptr);
    EXPECT_EQ(memory.allocate(9), nullptr);

    // Faults come in the order in which they happened, followed by the leak. The refused
    // allocation is no fault.
    EXPECT_THAT(memory.takeFaults(),
                ElementsAre(HasSubstr("not locked"), HasSubstr("still locked"), HasSubstr("no handle was freed"),
                            HasSubstr("7 bytes was never freed")));
}

} // namespace
} // namespace kestra::test
