// A library whose worker is still running when it is unloaded.

#include "platform/library.h"
#include "platform/worker.h"

#include <cstdlib>

using kestra::platform::Worker;

namespace {

constinit kestra::platform::Resident<Worker> worker;

// Workers use static objects, so those must outlive the unload function.
struct OrderCheck {
    ~OrderCheck() {
        if (worker)
            std::abort();
    }
} orderCheck;

} // namespace

void kestra::platform::onLibraryLoad() {}

void kestra::platform::onLibraryUnload() {
    worker.destroy();
}

// Reports `true` when the body has begun and `false` when it is about to return.
extern "C" void StartWorker(void (*report)(bool running)) {
    worker.create([report](const kestra::platform::StopToken& stop) {
        report(true);
        try {
            // An exception makes the runtime take its thread-local storage.
            throw std::chrono::hours(1);
        } catch (const std::chrono::hours& time) {
            kestra::platform::sleepFor(stop, time);
        }
        report(false);
    });
}
