/*
 * Runs the transport with folders on disk in place of one or both USB directions. The fixture
 * writes the two folder settings beside the installed library, loads it afresh and connects.
 * Received objects then come from files in rx and are checked through the recorded arrivals; sent
 * objects are looked for as files in tx, or as writes on the simulated device. What remains in rx
 * after a disconnect shows which files were deleted and which were refused.
 */
#include "platform/files.h"
#include "tests/support/data_objects.h"
#include "tests/support/simulated_scanner.h"
#include "tests/transport/transport_client.h"

#include <gmock/gmock.h>

#include <optional>
#include <set>
#include <string_view>

namespace kestra::test {
namespace {

namespace fs = std::filesystem;

class DiskMode : public testing::Test {
protected:
    DiskMode() { scanner.usb().bypassFirmware(); }

    // The old client is unloaded before the settings change, and the new one is loaded only once
    // they are in place, so it cannot work with the folders of the previous round.
    void load(const fs::path& rxSetting, const fs::path& txSetting) {
        client.reset();
        sandbox.makeFile("installation/KesUsbDisk.ini",
                         "[PATH]\nRX=" + platform::toText(rxSetting) + "\nTX=" + platform::toText(txSetting) + "\n");
        client.emplace(installation);
    }

    void connect(const fs::path& rxSetting, const fs::path& txSetting) {
        load(rxSetting, txSetting);
        ASSERT_EQ(client->connect(), ERR_NOERROR);
    }

    uint32_t sendReady() const { return client->DataOutUsb(protocol::makeTextObject("ready").release()); }

    static std::set<std::string> namesIn(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(platform::toText(entry.path().filename()));
        return names;
    }

    const Sandbox sandbox;
    const SimulatedScanner scanner;
    const fs::path installation = sandbox.install({"KesUsb.dll"});
    const fs::path rx = sandbox.makeFolder("rx");
    const fs::path tx = sandbox.makeFolder("tx");
    std::optional<TransportClient> client;
};

TEST_F(DiskMode, EachFolderThatExistsTakesOverItsDirection) {
    const fs::path missing = sandbox.scratch() / "missing";
    connect(rx, missing);
    client->awaitLog("1-DataObject Receiver will work from disk\n");
    EXPECT_EQ(sendReady(), ERR_NOERROR);
    // The object fits one block, which goes out as one write, followed by the empty transfer that
    // ends it.
    EXPECT_EQ(scanner.usb().status().writes.size(), 2U);

    connect(missing, tx);
    client->awaitLog("1-DataObject Receiver will work from USB with SuperSpeed\n");
    EXPECT_EQ(sendReady(), ERR_NOERROR);

    connect(rx, tx);
    EXPECT_FALSE(scanner.usb().status().open);
    EXPECT_EQ(sendReady(), ERR_NOERROR);

    const auto expected = protocol::makeTextObject("ready");
    // The second and third connections each wrote one file; the object of the first went over USB.
    ASSERT_EQ(namesIn(tx).size(), 2U);
    for (std::string name : namesIn(tx)) {
        EXPECT_EQ(platform::readFile(tx / name), std::string(expected.as<char>(), expected.size()));
        // The name holds the time of writing, so its digits are masked and only the pattern is
        // compared.
        std::ranges::replace_if(
            name, [](char c) { return c >= '0' && c <= '9'; }, '#');
        EXPECT_EQ(name, "DO_##-##-####_##-##-##-###.dob");
    }

    fs::remove_all(tx);
    EXPECT_NE(sendReady(), ERR_NOERROR);
}

TEST_F(DiskMode, ReplaysImagesFirstAndConsumesEveryFile) {
    const auto block = makeBlock(64);
    const auto pixels = pattern(300'001);
    const auto image = makeImageObject(block, pixels);
    const auto payload = pattern(6);
    const auto text = makeObject(protocol::TYPE_TEXT, payload);
    using Object = std::vector<uint8_t>;

    // In the order in which they are replayed.
    const struct {
        // Names are ordered as if in capitals: by plain bytes B.dob would come before a.dob. The
        // .iob files lead because .dob files are looked for only when no .iob file is left.
        const char* name;
        Object file;
        // A wrong checksum, error 57, still delivers the content, but through the data callback,
        // so asImage is false even for z.IOB. The errors 52 and 53 deliver no content.
        TransportClient::Arrival expected;
    } cases[] = {
        {"y.iob", image, {true, block, pixels, 10, 0}},
        {"z.IOB", withWord(image, image.size() - 4, 0), {false, block, pixels, 10, 57}},
        {"a.dob", text, {false, {}, payload, 100, 0}},
        {"B.dob", withWord(text, text.size() - 4, 0), {false, {}, payload, 100, 57}},
        {"magic.dob", withWord(text, 0, 0), {.error = 53}},
        {"payload.dob", withWord(text, 16, 1000), {.error = 52}},
        {"short.dob", {text.begin(), text.end() - 4}, {.error = 52}},
        {"tiny.dob", {1, 2}, {.error = 52}},
    };
    for (const auto& row : cases)
        ASSERT_TRUE(platform::writeFile(rx / row.name, row.file));
    // The refused magic.dob is renamed to this name, so the rename has to succeed although the
    // name is taken.
    sandbox.makeFile("rx/magic.err", "from an earlier run");
    // Were this folder taken for an image file, the .dob files would never get their turn.
    sandbox.makeFolder("rx/folder.iob");
    connect(rx, tx);

    const auto fields = [](const auto& a) { return std::tie(a.asImage, a.info, a.data, a.type, a.error); };
    for (const auto& row : cases)
        EXPECT_TRUE(fields(client->arrivals.take()) == fields(row.expected)) << row.name;
    // A file is consumed after its object is delivered, so the folder is compared only after the
    // disconnect. Files with a wrong checksum are deleted, not renamed.
    client->DisconnectUsb();
    EXPECT_THAT(client->arrivals.all(), testing::IsEmpty());
    EXPECT_THAT(namesIn(rx), testing::ElementsAre("folder.iob", "magic.err", "payload.err", "short.err", "tiny.err"));
}

// Another program that opens a replayed file while the transport hands its object over, and lets go of it only as the
// application disconnects. Natively an open file can be deleted all the same, and root deletes from a read-only folder,
// so a folder with something in it takes the file's place: its name cannot be removed either until the folder is empty.
struct Holder {
    static inline fs::path file;

    static void onLogLine(const char* line) {
        TransportClient::log.add(line);
        const std::string_view text = line;
        std::error_code ignored;
        // This line is logged just before the object is handed over, so the folder is in place
        // when the transport first tries to delete the file.
        if (text.starts_with("[KesUSB] Data Object received")) {
            fs::remove(file, ignored);
            fs::create_directories(file / "held", ignored);
        } else if (text == "[KesUSB] Close KesUsb primary Thread...\n") {
            fs::remove(file / "held", ignored);
        }
    }
};

// The object has been handed over, so its file must go: left behind, it would be handed over again at the next connect.
TEST_F(DiskMode, DeletesAFileThatIsLetGoAsTheApplicationDisconnects) {
    const auto payload = pattern(6);
    Holder::file = rx / "a.dob";
    ASSERT_TRUE(platform::writeFile(Holder::file, makeObject(protocol::TYPE_TEXT, payload)));
    load(rx, tx);
    const ApiConfig_t config{.logCallback = Holder::onLogLine, .usblevel = 1};
    client->Configure_KesUsb(&config);
    ASSERT_EQ(client->connect(), ERR_NOERROR);

    EXPECT_EQ(client->arrivals.take().data, payload);
    ASSERT_TRUE(fs::exists(Holder::file / "held"));
    client->DisconnectUsb();
    EXPECT_THAT(namesIn(rx), testing::IsEmpty());
}

} // namespace
} // namespace kestra::test
