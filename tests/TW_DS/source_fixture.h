// The whole stack as it ships, from DS_Entry down to the simulated scanner, on a machine that has seen none of it yet.
#pragma once

#include "platform/files.h"
#include "tests/support/simulated_scanner.h"
#include "tests/support/twain_host.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kestra::test {

using namespace kestra::twain;

class SourceFixture : public ::testing::Test {
protected:
    SourceFixture() : host(twainApplication(), binaryFolder()) {}

    // Runs copies of the libraries, in the folder that `install` returns.
    explicit SourceFixture(std::filesystem::path (*install)(const Sandbox&))
        : host(twainApplication(), install(sandbox)) {}

    // Takes effect at the first triplet after loading.
    void configure(std::string_view ini) const { sandbox.makeFile("C:/ProgramData/Kestra/KestraU3/config.ini", ini); }

    static std::string logText() {
        return platform::readTextFile(platform::toPath("C:/ProgramData/Kestra/Logfiles/KesU3.log")).value_or("");
    }

    // How the source woke the application after its notifications, as the log at level info tells it: one entry for
    // each window or thread posted to, from "WM_NULL" on.
    static std::vector<std::string> wakeUps() {
        std::vector<std::string> posts;
        std::istringstream log(logText());
        for (std::string line; std::getline(log, line);) {
            if (const auto at = line.find("WM_NULL "); at != line.npos)
                posts.push_back(line.substr(at));
        }
        return posts;
    }

    // These throw when the source refuses.
    void open() { require(host.open()); }
    void set(TW_UINT16 capability, const Item& value) { require(host.set(capability, value)); }

    // Loads the sheets, enables the source and waits until it has something to transfer.
    void startScan(size_t sheets) {
        firmware.loadPaper(sheets);
        host.notifications.clear();
        require(host.enable());
        host.awaitNotification(MSG_XFERREADY);
    }

    TW_INFO imageInfo(TW_UINT16 id) {
        TW_EXTIMAGEINFO request{1, {{id}}};
        require(image(DAT_EXTIMAGEINFO, &request));
        return request.Info[0];
    }

    // Takes the next image natively and tells its sheet and side, as in "3B", or else the condition of the failure.
    std::string takePage() {
        const TwainResult result = host.transferNative().result;
        if (result.failed())
            return twccName(result.condition);
        return std::to_string(imageInfo(KES_TWEI_SEQUID).Item) +
               (imageInfo(TWEI_PAGESIDE).Item == TWCS_TOP ? "F" : "B");
    }

    // Takes pages up to the end of the batch or the first failure, as in "1F 1B TWCC_PAPERJAM".
    std::string takeBatch() {
        std::string pages = takePage();
        while (pages.find("TWCC") == pages.npos && host.endTransfer() != 0)
            pages += " " + takePage();
        return pages;
    }

    // A whole job of one more sheet, which must be all that it yields.
    void expectCleanJob() {
        firmware.removePaper();
        firmware.runFreely();
        const std::string sheet = std::to_string(firmware.status().sheetsFed + 1);
        startScan(1);
        EXPECT_EQ(takeBatch(), sheet + "F " + sheet + "B");
        EXPECT_EQ(host.disable(), success());
    }

    std::vector<TW_UINT32> takeDeviceEvents() {
        std::vector<TW_UINT32> events;
        for (TW_DEVICEEVENT record{}; control(DAT_DEVICEEVENT, MSG_GET, &record) == success();)
            events.push_back(TW_UINT32{record.Event});
        return events;
    }

    TwainResult control(TW_UINT16 type, TW_UINT16 message, void* data = nullptr) {
        return host.send(DG_CONTROL, type, message, data);
    }

    TwainResult image(TW_UINT16 type, void* data) { return host.send(DG_IMAGE, type, MSG_GET, data); }

    static void require(TwainResult result) {
        if (result.failed())
            throw std::runtime_error("The source refused with " + twccName(result.condition));
    }

    const Sandbox sandbox;
    const SimulatedScanner scanner;
    simulator::FirmwareControl& firmware = scanner.firmware();
    TwainHost host;
};

} // namespace kestra::test
