// An application as the standard's samples teach it: one thread, which sends every triplet and sleeps in GetMessage
// until it has heard from the source, either through the callback that its manager calls on the source's thread or
// through DAT_EVENT. Windows only.
#pragma once

#include "TW_DS/twain/twain.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace kestra::test {

class MessageLoopApplication {
public:
    // The manager that it sends through: a triplet for the open source, and the bytes of a block that it hands over.
    struct Manager {
        std::function<TW_UINT16(TW_UINT32 group, TW_UINT16 type, TW_UINT16 message, void* data)> toSource;
        std::function<std::vector<uint8_t>(TW_HANDLE block)> takeBlock;
    };

    // With `pumpsEvents`, every window message goes to the source through DAT_EVENT; without, the application waits
    // for its callback. A wait that sees nothing for `patience` counts as a hang. Built on the application's thread.
    MessageLoopApplication(Manager manager, bool pumpsEvents, std::chrono::milliseconds patience);

    // What the application's callback does with a message, on whichever thread the manager calls it.
    void heard(TW_UINT16 message) { m_heard = message; }

    // Sleeps in GetMessage until a window message comes after the source has said something, and tells what.
    // MSG_NULL after a hang.
    TW_UINT16 awaitMessage();

    // Takes images until the source has no more: packed DIBs natively, or the rows of each by memory transfer.
    // Throws if a transfer fails.
    std::vector<std::vector<uint8_t>> takeBatch(TW_UINT16 mechanism);

private:
    std::vector<uint8_t> transferNative();
    std::vector<uint8_t> transferMemory();

    const Manager m_manager;
    const bool m_pumpsEvents;
    const std::chrono::milliseconds m_patience;
    std::atomic<TW_UINT16> m_heard = MSG_NULL;
};

} // namespace kestra::test
