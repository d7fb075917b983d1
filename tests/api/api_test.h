/*
 * Gives tests a loaded copy of the API library that talks to a simulated scanner. load() fills
 * `api`, connect() calls it if that has not happened yet and then discards what connecting left
 * behind, and the helpers act through `firmware` and read what `api` has recorded. Answers that
 * connecting itself should meet have to be set up before connect(), because commands are already
 * exchanged there.
 */
#pragma once

#include "platform/files.h"
#include "profile/profile_data.h"
#include "profile/schema.h"
#include "tests/support/api_host.h"
#include "tests/support/simulated_scanner.h"

#include <gmock/gmock.h>

#include <optional>

namespace kestra::test {

using testing::ElementsAre;
using testing::IsEmpty;
using Message = ApiHost::Message;
using Text = ApiHost::Text;

constexpr const char* DATA_FOLDER = "C:/ProgramData/Kestra/KestraU3/";

inline std::string contentOf(const std::filesystem::path& file) {
    return platform::readFile(file).value_or("(no file)");
}

// One of the colour profiles in Debian's colord-data.
inline std::vector<uint8_t> referenceProfile(const std::string& name) {
    // value() throws if the profile is not installed, so a test stops here instead of comparing
    // with nothing.
    const std::string bytes = platform::readFile("/usr/share/color/icc/colord/" + name + ".icc").value();
    return {bytes.begin(), bytes.end()};
}

// The built libraries and the simulated scanner. A test prepares its files, and then loads or connects.
class ApiTest : public testing::Test {
protected:
    ApiTest() { ensureOwnSchemaVersion(); }

    void load(const std::filesystem::path& folder = binaryFolder()) {
        api.emplace(folder);
        api->configure(1);
    }

    // Afterwards nothing has been recorded, and nothing is on its way.
    void connect(int32_t schema = KES_SCHEMA_CURRENT) {
        if (!api)
            load();
        // An exception ends the whole test, whereas a fatal assertion would only leave this
        // function.
        if (const uint32_t result = api->connect(schema))
            throw std::runtime_error("Connecting failed with " + std::to_string(result));
        takeMessages();
        firmware.clearCommands();
    }

    // The messages for all that the scanner has sent so far.
    std::vector<Message> takeMessages() {
        // The text comes back as a message behind those for everything sent earlier, so the loop
        // knows where to stop. This needs the application's message callback to be the active one.
        firmware.sendText("mark");
        std::vector<Message> taken;
        for (Message message; (message = api->messages.take()).text != "mark";)
            taken.push_back(message);
        return taken;
    }

    std::vector<std::string> takeCommands() {
        auto commands = firmware.commands();
        firmware.clearCommands();
        return commands;
    }

    void startScan(size_t sheets, const simulator::Sheet& sheet = {}) {
        firmware.loadPaper(sheets, sheet);
        ASSERT_EQ(api->SetReady(true), ERR_NOERROR);
        ASSERT_EQ(api->ScanStart(), ERR_NOERROR);
    }

    bool reachesState(uint32_t state) {
        return eventually([&] { return api->GetScannerState() == state; });
    }

    void expectScanWorks() {
        // Images of earlier scans are dropped, so that at(0) is this scan's front. The sheet's
        // second image is taken as well, or the next test step would find it.
        firmware.takeSentImages();
        startScan(1);
        const auto front = api->images.take();
        api->images.take();
        EXPECT_TRUE(std::ranges::equal(front.file.bytes(), firmware.takeSentImages().at(0).file));
        EXPECT_TRUE(reachesState(KES_STATE_READY));
    }

    // Members are destroyed in reverse order: the library goes first, while the scanner and the
    // sandbox still exist. `firmware` refers into `scanner` and has to follow it.
    const Sandbox sandbox;
    const SimulatedScanner scanner;
    simulator::FirmwareControl& firmware = scanner.firmware();
    std::optional<ApiHost> api;
};

} // namespace kestra::test
