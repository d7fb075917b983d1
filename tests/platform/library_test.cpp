#include "platform/module.h"
#include "tests/support/recorder.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace kestra::test
