/*
 * Checks file transfer in both directions: calibration files sent to the scanner, and log files
 * fetched from it. A transfer is a map that announces names and sizes, followed by data in chunks,
 * with progress reported as messages. Sending needs the role of the settings library, which has to
 * be taken on first; fetching works without it. Where the order or content of the scanner's texts
 * matters, the test silences the simulator and says the texts itself.
 */
#include "api/transfer/importer.h"
#include "tests/api/api_test.h"
#include "tests/support/data_objects.h"

namespace kestra::test {
namespace {

using simulator::File;

class Transfer : public ApiTest {
protected:
    // Registers the recorder as the second callback and swaps it in, so progress arrives in
    // api->messages. Without this step, sending is refused with ERR_SEQUENCE_ERROR.
    void actAsSettingsLibrary() {
        api->SetCB_UIControlCB(ApiHost::recordMessage);
        api->SwapCB();
    }

    // The same size gives the same bytes each time, so a test can compute the expected content
    // again instead of keeping it.
    static std::string content(size_t size) {
        const auto bytes = pattern(size);
        return {bytes.begin(), bytes.end()};
    }

    std::string makeFile(const char* name, size_t size) const {
        return platform::toText(sandbox.makeFile(name, content(size)));
    }

    // Has the scanner say these texts, and waits until the library has dealt with them.
    void say(std::initializer_list<std::string_view> texts) {
        for (const auto text : texts)
            firmware.sendText(text);
        takeMessages();
    }

    std::vector<std::string> filesInSandbox() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.scratch())) {
            if (entry.is_regular_file())
                names.push_back(entry.path().lexically_relative(sandbox.scratch()).generic_string());
        }
        // Paths are relative to the sandbox and use forward slashes, so they can be compared with
        // plain literals.
        return names;
    }
};

TEST_F(Transfer, SendsAFileInChunksAndReportsItsProgress) {
    connect();
    actAsSettingsLibrary();
    const struct {
        uint32_t (*send)(const char*);
        const char *source, *command, *name;
        uint32_t size;
        // Progress goes in chunks of 4095 bytes, and the last is rounded up to a multiple of
        // three: 4096 leaves 1, reported as 3, and 10 is reported as 12. A full chunk is followed
        // by a shorter one, so 4095 ends with 0, and an empty file still reports one chunk.
        std::vector<uint32_t> chunks;
    } cases[] = {
        {api->SendIccProfileFront, "a.icm", "seticcprofile", "icc_front.icm", 4096, {4095, 3}},
        {api->SendIccProfileBack, "b.icm", "seticcprofile", "icc_back.icm", 4095, {4095, 0}},
        {api->SendCamCurvesFront, "c.csv", "setcamcurves", "lut_front.csv", 0, {0}},
        {api->SendCamCurvesBack, "d.csv", "setcamcurves", "lut_back.csv", 10, {12}},
    };
    for (const auto& [send, source, command, name, size, chunks] : cases) {
        SCOPED_TRACE(name);
        ASSERT_EQ(send(makeFile(source, size).c_str()), ERR_NOERROR);
        // The announced total is the true size, without the rounding of the chunks.
        EXPECT_EQ(api->messages.take(), (Message{CTYPE_TRANSFER_BEGIN, size}));
        for (const uint32_t chunk : chunks)
            EXPECT_EQ(api->messages.take(), (Message{CTYPE_TRANSFER_DATA, chunk}));
        EXPECT_EQ(api->messages.take(), Message{CTYPE_TRANSFER_ACK});

        EXPECT_EQ(firmware.receivedFiles().back(), (File{name, content(size)}));
        const auto commands = takeCommands();
        EXPECT_EQ(commands.at(0), command);
        EXPECT_EQ(commands.at(1),
                  R"(data_map ((0,"w"),(1,""),(2,")" + std::to_string(size) + R"("),(3,")" + name + "\"))");
    }
}

TEST_F(Transfer, StopsSendingAtTheFirstFailure) {
    load();
    // At 10000 bytes the file takes several chunks, so the sending can fail part of the way.
    const std::string file = makeFile("a.icm", 10000);
    EXPECT_EQ(api->SendIccProfileFront(file.c_str()), ERR_NOT_CONNECTED);

    connect();
    // The extension must match exactly, including case. The third file has the right extension but
    // does not exist, so it fails without adding to the two assertions.
    for (const std::string& unfit : {makeFile("b.ICM", 1), makeFile("a.csv", 1), file + ".icm"})
        EXPECT_EQ(api->SendIccProfileFront(unfit.c_str()), ERR_ARGUMENT) << unfit;
    EXPECT_EQ(api->logged("assertion \"path.extension() == newPath.extension()\" failed"), 2U);
    EXPECT_EQ(api->logged("Command Out: \"set"), 1U); // "settime"

    EXPECT_EQ(api->SendIccProfileFront(file.c_str()), ERR_SEQUENCE_ERROR);
    actAsSettingsLibrary();
    scanner.usb().limitWrites(10);
    EXPECT_EQ(api->SendIccProfileFront(file.c_str()), ERR_TIMEOUT);
    // data_end would tell the scanner that the file is complete, so it must not follow a failed
    // chunk.
    EXPECT_EQ(api->logged("data_end"), 0U);
    // The broken transfer must leave the connection usable for the next command.
    EXPECT_EQ(api->SendCommand("ready"), ERR_NOERROR);
}

TEST_F(Transfer, FetchesTheScannersLogs) {
    firmware.setLogFiles({{"a.log", content(5000)}, {"b.log", "last\n"}});
    connect();
    const auto folder = sandbox.makeFolder("all");
    EXPECT_EQ(api->GetAllLogs(platform::toText(folder).c_str()), ERR_NOERROR);
    // One transfer covers both files: 5000 + 5 = 5005 in total, then 4095 + 905 for the first and
    // 5 for the second. Received chunks are reported with their true size.
    EXPECT_THAT(api->messages.waitForCount(5),
                ElementsAre(Message{350, 5005}, Message{351, 4095}, Message{351, 905}, Message{351, 5}, Message{352}));
    EXPECT_EQ(contentOf(folder / "a.log"), content(5000));
    EXPECT_EQ(contentOf(folder / "b.log"), "last\n");
    EXPECT_THAT(takeCommands(), ElementsAre("getalllogfiles", "get_ack"));

    // The folder is not created, and the scanner gets its receipt all the same.
    EXPECT_EQ(api->GetLastLogs(platform::toText(sandbox.scratch() / "missing").c_str()), ERR_NOERROR);
    EXPECT_TRUE(firmware.waitForCommand("get_ack"));
    EXPECT_EQ(api->logged("File \"b.log\" from the scanner could not be written"), 1U);
}

TEST_F(Transfer, WritesOnlyWhatWasAskedForAndOnlyInTheFolder) {
    connect();
    // A complete transfer that nobody asked for: it must leave no file and get no receipt. The
    // removal also cleans up if one was written.
    say({R"(data_map ((2,"2"),(3,"unasked.dll")))", "data_begin 3", "data 3 aGk=", "data_end 3"});
    EXPECT_FALSE(std::filesystem::remove("unasked.dll"));
    EXPECT_EQ(api->logged("Command Out: \"get_ack\""), 0U);

    // The simulator would otherwise answer with its own files in between.
    firmware.ignore("getalllogfiles", simulator::ALWAYS);
    firmware.ignore("get_ack", simulator::ALWAYS);
    const std::string folder = platform::toText(sandbox.makeFolder("logs"));
    api->GetAllLogs(folder.c_str());
    // Field 1 names a subfolder, and this one leads out of the target folder. Nothing is written,
    // but the request is still concluded with a receipt.
    say({R"(data_map ((1,"../outside"),(2,"2"),(3,"a")))", "data_begin 3", "data 3 aGk=", "data_end 3"});
    api->GetAllLogs(folder.c_str());
    // Both names are judged together with the subfolder x/y. "../a" ends up as logs/x/a and is
    // written, while three steps up lead out of logs and "b" is not. Wrong numbers, unreadable
    // data and texts after the end are mixed in and must not spoil the good file.
    say({R"(data_map ((1,"x/y"),(2,"4"),(3,"../a"),(4,"..\\..\\..\\b")))", "data -42 aGk=", "data_begin 9",
         "data_begin 3", "data_begin 4", "data 4 bm8=", "data 3 !!!!", "data 3 aGk=", "data_end 3", "data_begin 4",
         "data 4 aGk=", "data_end 4", R"(data_map ((2,"2"),(3,"late")))", "data_begin 3"});

    EXPECT_THAT(filesInSandbox(), ElementsAre("logs/x/a"));
    EXPECT_EQ(contentOf(sandbox.scratch() / "logs/x/a"), "hi");
    EXPECT_FALSE(std::filesystem::exists(sandbox.scratch() / "outside"));
    EXPECT_EQ(api->logged("Command Out: \"get_ack\""), 2U);
    EXPECT_EQ(api->logged("assertion \"id == m_currentId\" failed"), 2U);
    EXPECT_EQ(api->logged("assertion \"!m_isFinished\" failed"), 2U);
}

TEST(TransferNames, StayInsideTheFolder) {
    // These only look suspicious: a/../b comes back inside, ..a is an ordinary name, and
    // console.log and com10 merely resemble device names.
    for (const char* name : {"a.log", "a/../b", "a\\b\\", "..a", "console.log", "com10"})
        EXPECT_TRUE(api::staysInside(platform::toPath(name))) << name;
    // Besides steps upwards, these are rooted paths, drives, shares, streams and device names.
    // Windows ignores the space after the dots, and treats com1.log as a device even in a
    // subfolder.
    for (const char* name : {"..", "a\\..\\..\\b", ".. \\b", "\\x", "/x", "D:x", "C:\\x", "\\\\host\\share", "a:stream",
                             "NUL", "a/com1.log"})
        EXPECT_FALSE(api::staysInside(platform::toPath(name))) << name;
}

// The library prints through a C runtime that it shares with the test.
TEST_F(Transfer, AndProfileHandlingAreTracedOnStandardOutput) {
    // Capturing starts before connect(), because the expected trace begins with lines printed
    // while the library is loading.
    testing::internal::CaptureStdout();
    connect();
    api->GetLastLogs(platform::toText(sandbox.scratch()).c_str());
    // The files arrive after GetLastLogs() has returned, so the receipt marks the point where the
    // trace is complete.
    const bool received = firmware.waitForCommand("get_ack");
    const std::string trace = testing::internal::GetCapturedStdout();
    // Checked only after the capture has ended, so a failure does not leave the output redirected.
    ASSERT_TRUE(received);
    EXPECT_THAT(trace,
                testing::AllOf(testing::StartsWith("Importer()\nImporter()\n~Importer()\noperator>>(map<T, U>)\n"),
                               testing::EndsWith("setDataMap()\nbeginData()\naddData()\nendData()\nisFinished()\n")));
}

} // namespace
} // namespace kestra::test
