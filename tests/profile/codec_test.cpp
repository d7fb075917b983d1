#include "profile/codec.h"

#include "profile/base64.h"
#include "tests/profile/fixtures.h"

#include <climits>
#include <sstream>

namespace kestra::test {
namespace {

using namespace std::literals;
using TextPair = std::pair<std::string, std::string>;

TEST(Codec, Numbers) {
    const std::pair<const char*, int> numbers[] = {{" 42\t\r\n", 42}, {"+42", 42}, {"-42", -42},
                                                   {"000", 0},        {"010", 10}, {"-2147483648", INT_MIN}};
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(parseInt(text), value) << text;

    const TextPair failures[] = {{"", "value.size()"}, {" ", "s"},   {"2147483648", "s"}, {"+-1", "s"},  {"++1", "s"},
                                 {"- 1", "s"},         {"4x", "!s"}, {"1 2", "!s"},       {"0x10", "!s"}};
    for (const TextPair& row : failures)
        EXPECT_EQ(failureOf([&] { parseInt(row.first); }), assertion(row.second)) << row.first;
}

TEST(Codec, Quoting) {
    const TextPair texts[] = {{"", R"("")"}, {R"(a"b\)", R"("a\"b\\")"}, {"(,)\n\0\xE4"s, "\"(,)\n\0\xE4\""s}};
    for (const auto& [text, quoted] : texts) {
        EXPECT_EQ(quote(text), quoted);
        EXPECT_EQ(unquote(quoted), text);
    }
    EXPECT_EQ(unquote(R"("\n")"), "n");

    const TextPair failures[] = {{R"(")", "quotedString.size() >= 2"},
                                 {R"(a")", "quotedString[0] == c_quote"},
                                 {R"("a)", "quotedString[quotedString.size()-1] == c_quote"},
                                 {R"("\")", "index == (signed)quotedString.size()"},
                                 {R"("a"b")", "index == (signed)quotedString.size()"}};
    for (const TextPair& row : failures)
        EXPECT_EQ(failureOf([&] { unquote(row.first); }), assertion(row.second)) << row.first;
}

TEST(Codec, TokensKeepTheirQuotesAndEscapes) {
    std::string line = R"(x"a,\"b"\,y,rest)";
    EXPECT_EQ(splitToken(line, "(,)", false), R"(x"a,\"b"\,y)");
    EXPECT_EQ(line, ",rest");

    const TextPair failures[] = {{R"("a,b)", "!quoting"}, {R"(a\)", "index < (signed)line.size()"}};
    for (const auto& [text, check] : failures) {
        line = text;
        EXPECT_EQ(failureOf([&] { splitToken(line, ",", true); }), assertion(check));
        EXPECT_EQ(line, text);
    }
}

TEST(Codec, Words) {
    std::string line = " state \t\"not ready\"\r\n";
    for (const char* word : {"", "state", "\"not ready\"", ""})
        EXPECT_EQ(splitWords(line), word);
    EXPECT_EQ(line, "");
}

TEST(Base64, EncodesAndDecodes) {
    const TextPair texts[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\0"s, "+/8A"}};
    for (const auto& [bytes, digits] : texts) {
        std::stringstream input(bytes), encoded, decoded;
        EXPECT_EQ(base64Encode(input, encoded), static_cast<int>(digits.size() / 4 * 3));
        EXPECT_EQ(encoded.str(), digits);
        EXPECT_EQ(base64Decode(encoded, decoded), static_cast<int>(bytes.size()));
        EXPECT_EQ(decoded.str(), bytes);
    }
}

TEST(Base64, EncodesInChunks) {
    std::stringstream input(std::string(4096, 'x')), output;
    for (const int taken : {4095, 3, 0})
        EXPECT_EQ(base64Encode(input, output), taken);
    EXPECT_TRUE(output.str().ends_with("eHh4eA=="));
}

TEST(Base64, DecodesPastPaddingAndUpToALineFeed) {
    std::stringstream input("QQ==QUJD\nQQ=="), output;
    EXPECT_EQ(base64Decode(input, output), 4);
    EXPECT_EQ(output.str(), "AABC");
    EXPECT_EQ(input.peek(), '\n');
}

TEST(Base64, RefusesMalformedGroups) {
    const TextPair failures[] = {{"QUJDQQ", "strlen(buf) == 4"},
                                 {"QU\nJD", "strlen(buf) == 4"},
                                 {"=UJD", "c1 != -1"},
                                 {"Q=JD", "c2 != -1"},
                                 {"QU*D", "c == '='"}};
    for (const auto& [digits, check] : failures) {
        std::stringstream input(digits), output;
        EXPECT_EQ(failureOf([&] { base64Decode(input, output); }), assertion(check)) << digits;
    }
}

} // namespace
} // namespace kestra::test
