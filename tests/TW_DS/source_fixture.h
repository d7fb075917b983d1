// The whole stack as it ships, from DS_Entry down to the simulated scanner, on a machine that has seen none of it yet.
#pragma once

#include "platform/files.h"
#include "tests/support/simulated_scanner.h"
#include "tests/support/twain_host.h"

#include <gtest/gtest.h>

namespace kestra::test {

class SourceFixture : public ::testing::Test {
protected:
    SourceFixture() : host(twainApplication(), binaryFolder()) {}

    // Runs copies of the libraries, in the folder that `install` returns.
    explicit SourceFixture(std::filesystem::path (*install)(const Sandbox&))
        : host(twainApplication(), install(sandbox)) {}

    // Takes effect at the first triplet after loading.
    void configure(std::string_view ini) const { sandbox.makeFile("C:/ProgramData/Kestra/KestraU3/config.ini", ini); }

    static std::string logText() {
        return platform::readFile(platform::toPath("C:/ProgramData/Kestra/Logfiles/KesU3.log")).value_or("");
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
