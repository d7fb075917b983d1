/*
 * Pins the text form of profile records: what the reader accepts, skips or rejects, and what the
 * writer gives back. Several tests go through rewritten(), which reads a text into a value and
 * writes that value again, so one expected string shows both what was taken over and what kept its
 * default. Malformed input is judged by the message that failureOf() returns. The schema version
 * and the trace sink belong to the process, so the tests that touch them must cope with or undo
 * what is left behind.
 */
#include "profile/scanner_description.h"
#include "profile/text_reader.h"
#include "profile/text_writer.h"
#include "tests/profile/fixtures.h"

#include <sstream>

namespace kestra::test {
namespace {

using TextPair = std::pair<std::string, std::string>;

// One field of each kind.
struct Sample {
    bool flag = false;
    std::array<MyColor, 2> colors{{{1, 2, 3}, {4, 5, 6}}};
    EnumFont font{7};
    std::string text = "old";

    // self is a template parameter, so one list can serve a mutable object for reading and a const
    // one for writing. The order here is the order in the text.
    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(flag);
        KESTRA_FIELD(colors);
        KESTRA_FIELD(font);
        KESTRA_FIELD(text);
    }
};

template <class T>
std::string rewritten(std::string_view text, T value = {}) {
    readRecord(text, value);
    return writeRecord(value);
}

TEST(TextReader, KeepsWhatIsMissingAndPassesOverWhatIsSurplus) {
    // In the fifth row everything beyond the fields is passed over: the rest of the first colour
    // after 9,9,9, the third colour, and 5,() at the end. The ) and , inside the quotes end
    // nothing. (8) sets one component and keeps 5,6.
    const TextPair cases[] = {
        {R"((2,((9,8,7),(6,5,4)), 1 ,"a\"(,"))", R"((1,((9,8,7),(6,5,4)),1,"a\"(,"))"},
        {R"((1))", R"((1,((1,2,3),(4,5,6)),7,"old"))"},
        {R"((1,(),0))", R"((1,((1,2,3),(4,5,6)),0,"old"))"},
        {R"((1,((9)),0))", R"((1,((9,2,3),(4,5,6)),0,"old"))"},
        {R"x((1,((9,9,9,("),",(1)),2),(8),(7,7,7)),0,"new",5,()))x", R"((1,((9,9,9),(8,5,6)),0,"new"))"},
        {"(1)\r\nanything", R"((1,((1,2,3),(4,5,6)),7,"old"))"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(rewritten<Sample>(text), expected) << text;
}

TEST(TextReader, NamesTheCheckThatAMalformedTextFails) {
    // The second text names the condition that fails, so rewording a check in the reader changes
    // what is expected here.
    const TextPair cases[] = {{"", "s"},
                              {"(1,(),", "s"},
                              {"(1,", "*this"},
                              {"(1", "*this"},
                              {"()", "next.size()"},
                              {"(1,(),,", "next.size()"},
                              {"1", "found == expected"},
                              {"(1, ())", "found == expected"},
                              {"(1,(),0,text)", "quotedString[0] == c_quote"},
                              {"(1,(),0,\"\",(5)", "m_text.size()"}};
    for (const TextPair& row : cases)
        EXPECT_EQ(failureOf([&] { rewritten<Sample>(row.first); }), assertion(row.second)) << row.first;

    EXPECT_EQ(failureOf([] { TextReader("((") >> "(("; }), assertion("string(rhs).size() == 1"));
    // The "," is allowed and gets past the ")" that stands there, as for a missing field; the
    // failure comes from ";".
    EXPECT_EQ(failureOf([] { TextReader(")") >> "," >> ";"; }), "only (,) allowed in char*-constant while operator>>");
}

TEST(TextReader, SkipsAnyDepthOfNesting) {
    // MyColor has three components, so the nested fourth item is surplus. With 200,000 levels, a
    // skip that recursed once per level could exhaust the stack.
    const std::string text = "(1,2,3," + std::string(200'000, '(') + std::string(200'000, ')') + ")";
    EXPECT_EQ(rewritten<MyColor>(text), "(1,2,3)");
}

TEST(TextReader, ListsAndMapsReplaceTheirContent) {
    using List = std::vector<std::string>;
    using Map = std::map<int, std::string>;
    EXPECT_EQ(rewritten("()", List{"old"}), "()");
    EXPECT_EQ(rewritten(R"(("a","b"))", List{"old"}), R"(("a","b"))");
    EXPECT_EQ(rewritten("()", Map{{9, "old"}}), "()");
    // The later of two entries with key 2 wins, and the map writes its keys in ascending order,
    // hence -1 first.
    EXPECT_EQ(rewritten(R"(((2,"a"),(-1,"b"),(2,"c")))", Map{{9, "old"}}), R"(((-1,"b"),(2,"c")))");
}

TEST(TextReader, Header) {
    std::istringstream stream("200,(1)");
    TextReader reader(stream);
    EXPECT_EQ(reader.schemaVersion(), NOT_SET);
    EXPECT_EQ(reader.readHeader(), 200);
    EXPECT_EQ(failureOf([&] { reader.readHeader(); }), assertion("m_schemaVersion == -42"));

    const TextPair cases[] = {{"", "*this"},
                              {"158", "*this"},
                              {"158,", "s"},
                              {"0,(\"\")", "m_schemaVersion > 0"},
                              {"158)", "found == expected"}};
    for (const TextPair& row : cases)
        EXPECT_EQ(failureOf([&] { profileOf(row.first); }), assertion(row.second)) << row.first;
}

TEST(TextWriter, HeaderNeedsTheSchemaWhichIsSetOnce) {
    // Under CTest each test has a fresh process; otherwise another test may have come first.
    if (ownSchemaVersion() == NOT_SET) {
        EXPECT_EQ(failureOf([] { TextWriter().writeHeader(); }), assertion("ownSchemaVersion() != -42"));
        setOwnSchemaVersion(CURRENT_SCHEMA_VERSION);
    }
    EXPECT_EQ(failureOf([] { setOwnSchemaVersion(100); }), assertion("ownSchemaVersion() == -42"));
    EXPECT_EQ(TextWriter().writeHeader().takeText(), "158,");
}

TEST(Trace, NamesEachOperation) {
    // Static, so that the lambda can use it without a capture; cleared because it outlives a
    // repeated run of the test.
    static std::string lines;
    lines.clear();
    setTraceSink([](std::string_view line) { lines.append(line).append(" "); });
    Sample sample;
    readRecord("(5,())", sample);
    TextWriter() << std::map<int, std::string>{} << true << sample.font << sample.text;
    setTraceSink(nullptr);

    // The 5 is read as a bool and traced as 1. The missing font leaves only its comma, while the
    // missing text is still traced as a string.
    EXPECT_EQ(lines, "operator>>(const char*(()) operator>>(bool) 1 operator>>(const char*(,)) "
                     "operator>>(array<T, N>) operator>>(const char*(()) operator>>(const char*())) "
                     "operator>>(const char*(,)) operator>>(const char*(,)) operator>>(string) "
                     "operator>>(const char*())) operator<<(const char*) operator<<(const char*) "
                     "operator<<(bool) operator<<(int) operator<<(string) ");
}

TEST(ScannerDescription, VersionConfig) {
    // Numbers other than the flags equal their position, as do the digits in f26 to f32, so a
    // shifted field shows. A round trip alone would not notice two swapped fields of one type; the
    // checks by name do for theirs.
    const std::string text = R"((1,"M","S",1,0,1,0,8,1,10,0,1,13,14,15,"app","motion","switch","display","dsp",21,22,)"
                             R"("23",24,25,"f26","f27","f28","f29","f30","f31","f32",1))";
    VersionConfig version;
    readRecord(text, version);
    EXPECT_EQ(writeRecord(version), text);
    EXPECT_EQ(version.serialNumber, "S");
    EXPECT_TRUE(version.secondOutputHopper && version.paperPathElevation && version.footswitches);
    EXPECT_EQ(version.numberOfDsps, 8);
    EXPECT_EQ(version.firmwareDsp, "dsp");
    EXPECT_EQ(version.fpgaCamBack, "f32");
}

TEST(ScannerDescription, ServiceParametersMayLackTheImprinters) {
    // Leaves the outer bracket open, so that the record can end with or without the imprinters;
    // without them they are written as -42.
    const std::string head = R"(("Travon",1,3,4,5,6,7,8,9,10,(1,2,3,4,5,6,7,8,0,10,1,0,0,1,15))";
    ServiceParamData service;
    readRecord(head + ")", service);
    EXPECT_EQ(writeRecord(service), head + ",(-42,-42,-42))");
    EXPECT_TRUE(service.options.frontImprinter && service.options.stapleDetector);

    readRecord(head + ",(1,2,3))", service);
    EXPECT_EQ(service.imprinters.frontImprinterType, 2);
    EXPECT_EQ(service.imprinters.backImprinterType, 3);
}

} // namespace
} // namespace kestra::test
