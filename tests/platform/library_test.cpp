#include "platform/module.h"
#include "tests/support/recorder.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestra::test {
namespace {

using platform::Module;

constexpr const char* PROBE = "WorkerProbe.dll";

Recorder<bool> running;

Module loadAndStartWorker() {
    Module library = Module::load(binaryFolder() / PROBE);
    void (*start)(void (*)(bool)) = nullptr;
    if (!library.bind(start, "StartWorker"))
        throw std::runtime_error("The probe cannot be loaded.");
    start([](bool state) { running.add(state); });
    return library;
}

TEST(Library, IsFoundByItsBareNameOnlyBesideTheProgramOrOnceLoaded) {
    const Sandbox sandbox;
    const auto elsewhere = sandbox.scratch() / "Elsewhere.dll";
    std::filesystem::copy_file(binaryFolder() / PROBE, elsewhere);

    EXPECT_TRUE(Module::search(PROBE));
    EXPECT_FALSE(Module::search("Elsewhere.dll"));
    const Module library = Module::load(elsewhere);
    EXPECT_EQ(Module::search("Elsewhere.dll").path(), elsewhere);
}

// Without the care that the platform takes, this hangs at the first unload or aborts near the 1,085th.
TEST(Library, StopsItsWorkerAndUnloadsAnyNumberOfTimes) {
    for (int round = 0; round < 1500; ++round) {
        {
            const Module library = loadAndStartWorker();
            ASSERT_TRUE(running.take());
        }
        ASSERT_EQ(running.all(), std::vector{false});
        ASSERT_FALSE(Module::loaded(PROBE));
        running.clear();
    }
}

TEST(Library, UnloadsWhileItsWorkerIsStillStarting) {
    for (int round = 0; round < 100; ++round)
        loadAndStartWorker();
    EXPECT_EQ(running.all().size() % 2, 0U);
    running.clear();
}

#ifdef _WIN32
// A library gives back the TLS slots of its own runtime when it leaves, and no others. Windows hands out the lowest
// free slot, so the host gets the same one again only if both hold.
TEST(Library, GivesBackTheTlsSlotsOfItsRuntimeAndNoOthers) {
    const auto loadAndUnload = [] {
        {
            const Module library = loadAndStartWorker();
            ASSERT_TRUE(running.take());
        }
        running.clear();
    };
    loadAndUnload();
    const DWORD lowest = TlsAlloc();
    std::vector<DWORD> mine(8);
    for (DWORD& slot : mine)
        slot = TlsAlloc();
    TlsFree(lowest);

    for (int round = 0; round < 3; ++round)
        loadAndUnload();
    for (const DWORD slot : mine)
        EXPECT_TRUE(TlsFree(slot)) << slot;
    const DWORD again = TlsAlloc();
    EXPECT_EQ(again, lowest);
    TlsFree(again);
}
#endif

} // namespace
} // namespace kestra::test
