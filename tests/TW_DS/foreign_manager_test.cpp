// Wine's TWAIN 1 manager, which unlike the test host was not written with this source in mind.
#include "TW_DS/twain/twain.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/message_window.h"
#include "tests/support/message_loop_application.h"
#include "tests/support/simulated_scanner.h"
#include "tests/support/twain_host.h"

#include <gtest/gtest.h>

namespace kestra::test {

using namespace kestra::twain;
namespace {

// That manager looks for its sources under two fixed names.
void installAsWineSource(const Sandbox& sandbox) {
    // Must run before the manager is asked for its first source. The sandbox starts without this
    // folder, so the helper makes it and then fills it.
    const auto folder = sandbox.makeFolder("C:/windows/twain_32");
    // The source is renamed on the way, while the two libraries below keep their names and lie
    // beside it.
    std::filesystem::copy_file(binaryFolder() / "KestraU3.ds", folder / "sane.ds");
    for (const char* library : {"KesApi.dll", "KesUsb.dll"})
        std::filesystem::copy_file(binaryFolder() / library, folder / library);
}

TEST(ForeignManager, FindsTheSourceAndScansWithIt) {
    const Sandbox sandbox;
    const SimulatedScanner scanner;
    installAsWineSource(sandbox);
    scanner.firmware().loadPaper(2);

    const auto library = platform::Module::search("twain_32.dll");
    DSMENTRYPROC manager = nullptr;
    ASSERT_TRUE(library.bind(manager, "DSM_Entry"));
    TW_IDENTITY application = twainApplication(1, 9);
    TW_IDENTITY source{};
    const auto toManager = [&](TW_UINT16 type, TW_UINT16 message, void* data) {
        // A null destination addresses the manager itself instead of a source.
        return manager(&application, nullptr, DG_CONTROL, type, message, data);
    };
    const auto toSource = [&](TW_UINT32 group, TW_UINT16 type, TW_UINT16 message, void* data) {
        // `source` is captured by reference, so these calls pass on what MSG_GETFIRST and
        // MSG_OPENDS have written into it.
        return manager(&application, &source, group, type, message, data);
    };

    const platform::MessageWindow window;
    // ShowUI stays zero, which asks the source to scan without its user interface. The same
    // request serves MSG_ENABLEDS and MSG_DISABLEDS, and its window opens and closes the manager.
    TW_USERINTERFACE request{.hParent = window.handle()};
    ASSERT_EQ(toManager(DAT_PARENT, MSG_OPENDSM, &request.hParent), TWRC_SUCCESS);
    ASSERT_EQ(toManager(DAT_IDENTITY, MSG_GETFIRST, &source), TWRC_SUCCESS);
    ASSERT_STREQ(source.ProductName, "Kestra Travon USB3");
    ASSERT_EQ(toManager(DAT_IDENTITY, MSG_OPENDS, &source), TWRC_SUCCESS);

    // Without a callback, this manager hands out the source's messages through DAT_EVENT.
    constexpr size_t DIB_SIZE = 40 + 184 * 40;
    MessageLoopApplication app({[&](TW_UINT32 group, TW_UINT16 type, TW_UINT16 message, void* data) {
                                    return toSource(group, type, message, data);
                                },
                                [&](TW_HANDLE dib) {
                                    // After a native transfer the handle belongs to the
                                    // application. The bytes must be copied while the block is
                                    // locked, and the block freed after that. Each copy has 40 +
                                    // 184 * 40 = 7400 bytes.
                                    const auto* bytes = static_cast<const uint8_t*>(platform::lockGlobal(dib));
                                    std::vector<uint8_t> copy(bytes, bytes + DIB_SIZE);
                                    platform::unlockGlobal(dib);
                                    platform::freeGlobal(dib);
                                    return copy;
                                }},
                               true, std::chrono::seconds(30));
    ASSERT_EQ(toSource(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &request), TWRC_SUCCESS);
    ASSERT_EQ(app.awaitMessage(), MSG_XFERREADY);
    const std::vector<std::vector<uint8_t>> dibs = app.takeBatch(TWSX_NATIVE);

    std::vector<std::vector<uint8_t>> expected;
    // A native DIB begins with the info header. The 14 bytes of the bitmap file header that
    // precede it in a file are therefore left out of the comparison.
    for (const auto& sent : scanner.firmware().takeSentImages())
        expected.emplace_back(sent.file.begin() + 14, sent.file.end());
    // Two sheets with two sides each. Without this count, two empty lists would pass as equal.
    EXPECT_EQ(dibs.size(), 4U);
    EXPECT_EQ(dibs, expected);

    // The session is taken down in the reverse order of its opening: disable, close the source,
    // close the manager.
    EXPECT_EQ(toSource(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &request), TWRC_SUCCESS);
    EXPECT_EQ(toManager(DAT_IDENTITY, MSG_CLOSEDS, &source), TWRC_SUCCESS);
    EXPECT_EQ(toManager(DAT_PARENT, MSG_CLOSEDSM, &request.hParent), TWRC_SUCCESS);

    // This manager keeps its reference to a closed source. That must be the only one.
    void* const handle = platform::Module::loaded("sane.ds").handle();
    // The temporary takes over the handle and gives up one reference when the statement ends. If
    // the source had leaked another one, the library would still be loaded in the next line.
    platform::Module{handle};
    EXPECT_FALSE(platform::Module::loaded("sane.ds"));
}

} // namespace
} // namespace kestra::test
