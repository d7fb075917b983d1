// The whole driver as a host sees it: PixMain, the bridge, the API, the transport and the simulated scanner.
#pragma once

#include "isis/bridge/tags/tag_table.h"
#include "tests/support/isis_host.h"
#include "tests/support/recorder.h"
#include "tests/support/simulated_scanner.h"

#include <gmock/gmock.h>

namespace kestra::isis {

class DriverTest : public testing::Test {
protected:
    // Settings must be made before this.
    void open() { ASSERT_EQ(host.open(), 0); }

    // Returns when the driver knows of the paper.
    void loadPaper(size_t copies, const simulator::Sheet& sheet = {}) {
        firmware.loadPaper(copies, sheet);
        ASSERT_TRUE(test::eventually([&] { return host.ask<uint32_t>(PIX_DRV_STACK).value == STACK_LOADED; }));
    }

    // Both sides in bitonal, grey and colour until the feeder is empty: six pages of each sheet.
    void scanAllStreams() {
        host.setAll({{TAG_SCANAHEAD, 1},
                     {TAG_SCANTYPE, SCANTYPE_DUPLEX},
                     {TAG_WINDOW_COUNT_FRONT, 3},
                     {TAG_WINDOW_COUNT_BACK, 3}});
    }

    // Returns when the bridge holds the scanner for a host that does not read.
    void awaitHold() {
        ASSERT_TRUE(test::eventually([] { return logHas("[KesCmd] ScanBreak() 0 OK"); }));
    }

    static bool logHas(std::string_view text) { return test::driverLog().find(text) != std::string::npos; }

    // The sheet of each page.
    static std::vector<int32_t> sheetsOf(const test::IsisBatch& batch) {
        std::vector<int32_t> sheets;
        for (const test::IsisPage& page : batch.pages)
            sheets.push_back(page.sheet);
        return sheets;
    }

    test::Sandbox sandbox;
    test::SimulatedScanner scanner;
    simulator::FirmwareControl& firmware = scanner.firmware();
    test::IsisHost host;
};

} // namespace kestra::isis
