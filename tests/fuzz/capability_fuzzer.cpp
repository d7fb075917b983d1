// Plays its input as a sequence of capability triplets, in any stage and with any containers, while the manager's
// memory fails now and then. Every triplet must end in a TWAIN result, and no handle may be misused or left behind.

#include "TW_DS/CapabilityDef/scanner_capabilities.h"
#include "TW_DS/configuration.h"
#include "TW_DS/scanner/source_profile.h"
#include "TW_DS/triplets/dat_capabilities.h"
#include "tests/support/twain_container.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <iostream>

using namespace kestra;
using namespace kestra::twain;

namespace {

constexpr TW_UINT16 MESSAGES[] = {MSG_GET,   MSG_GETCURRENT,   MSG_GETDEFAULT, MSG_SET,     MSG_SETCONSTRAINT,
                                  MSG_RESET, MSG_QUERYSUPPORT, MSG_RESETALL,   MSG_GETHELP, MSG_GETFIRST};
// Longest of TWAIN's fixed string items, 256 bytes with its NUL. It serves both as padding and as
// the size assumed for one string item.
constexpr size_t LARGEST_ITEM = sizeof(TW_STR255);

// Aborting, unlike an assert, also works in a release build, and the fuzzer then keeps the input
// that led here.
void require(bool condition, const std::string& fault) {
    if (!condition) {
        std::cerr << fault << '\n';
        std::abort();
    }
}

// Everything around the capabilities. No API is loaded, so the scanner refuses every command.
class Surroundings final : public CapabilityHost, public MemoryInterface {
public:
    // The provider is shared with the Session, so both draw from one stream. Changing the number
    // or order of draws changes what a stored input means.
    explicit Surroundings(FuzzedDataProvider& input) : m_input(input) {}

    Stage stage() const override { return currentStage; }
    // Versions are two digits in one number: 21 makes this true and twain22Pair() false, while 19
    // makes both false.
    bool twain2Pair() const override { return protocol >= 20; }
    bool twain22Pair() const override { return protocol >= 22; }
    std::optional<Camera> fileSystemCamera() const override { return camera; }
    void setMinimumSizes(int32_t, int32_t) override {}

    // The input decides whether the scanner can be prepared. On failure the stage stays as it was.
    TwainResult prepareScanner() override {
        if (m_input.ConsumeBool())
            return OPERATION_ERROR;
        currentStage = Stage::DsConfig;
        return success();
    }

    // Any other stage, such as one set by disturb(), is left alone.
    void leaveConfigStage() override {
        if (currentStage == Stage::DsConfig)
            currentStage = Stage::DsOpen;
    }

    ImageTime imageTime() const override {
        return {m_input.ConsumeRandomLengthString(10), m_input.ConsumeRandomLengthString(10)};
    }

    TW_HANDLE alloc(TW_UINT32 size) override { return memory.allocate(size); }
    TW_MEMREF lock(TW_HANDLE handle) override { return memory.lock(handle); }
    void unlock(TW_HANDLE handle) override { memory.unlock(handle); }
    void free(TW_HANDLE handle) override { memory.free(handle); }

    test::TwainMemory memory;
    Stage currentStage = Stage::DsOpen;
    int protocol = 24;
    std::optional<Camera> camera;

private:
    FuzzedDataProvider& m_input;
};

class Session {
public:
    // The members are built before the flags are drawn, so the reset comes last. One draw sets
    // both conversion flags, so they are always equal here.
    explicit Session(FuzzedDataProvider& input) : m_input(input), m_around(input) {
        m_configuration.duplexEnabledControlsCameraSide = input.ConsumeBool();
        m_configuration.convertZ14Z15 = m_configuration.convertZ16 = input.ConsumeBool();
        m_configuration.xfercountsemantics = input.ConsumeBool();
        m_capabilities.resetAll();
    }

    // One triplet from request to clean-up. An answer is kept for makeContainer() to send back
    // later, and containers made for this step are freed before the faults are read, so a fault
    // from that freeing counts too.
    void step() {
        // 55 of the 256 byte values pass, about one step in five. An exhausted provider gives 0,
        // which never disturbs.
        if (m_input.ConsumeIntegral<uint8_t>() > 200)
            disturb();
        const TW_UINT16 message = m_input.PickValueInArray(MESSAGES);
        // The null handle matters for messages that send nothing: a handle found here afterwards
        // can only have come from the call.
        TW_CAPABILITY capability{pickNumber(), TWON_DONTCARE16, nullptr};
        const bool sends = message == MSG_SET || message == MSG_SETCONSTRAINT;
        if (sends)
            makeContainer(capability);

        const TwainResult result = m_capabilities.handle(message, &capability);
        // The return codes up to TWRC_CHECKSTATUS are success, failure and check status. A failure
        // must also name a condition other than success.
        require(result.code <= TWRC_CHECKSTATUS && (!result.failed() || result.condition != TWCC_SUCCESS),
                "A result makes no sense.");
        if (!sends && !result.failed() && capability.hContainer != nullptr) {
            m_lastAnswer = capability;
            m_lastBlock = m_around.memory.take(capability.hContainer);
            // The decoded value is dropped; the call is there to read the answer through as an
            // application would.
            test::decode(capability.ConType, m_lastBlock, m_around.memory);
        }
        // The sender keeps ownership of what it sent, whatever the result. The exchange empties
        // the list, so the next step starts without old handles.
        for (const TW_HANDLE handle : std::exchange(m_handles, {}))
            m_around.memory.free(handle);
        for (const std::string& fault : m_around.memory.takeFaults())
            require(false, fault);
    }

private:
    // All the actions are listed, but just the picked one runs and draws its values. What it
    // changes lasts into later steps.
    void disturb() {
        auto& profileList = m_capabilities.table().get<CapScannerProfileGetList>();
        const std::function<void()> disturbances[] = {
            [&] { m_around.currentStage = static_cast<Stage>(m_input.ConsumeIntegralInRange(3, 8)); },
            [&] { m_around.protocol = m_input.ConsumeIntegralInRange(19, 24); },
            [&] { m_around.camera = m_input.PickValueInArray(CAMERAS); },
            [&] { m_around.memory.failAllocation(m_input.ConsumeBool()); },
            [&] { m_around.memory.failLock(m_input.ConsumeBool()); },
            [&] { m_profiles.profile() = ProfileData{}; },
            [&] { m_profiles.selectProfile(m_input.ConsumeBool() ? "Invoices" : "", false); },
            [&] { profileList.clear(); },
            [&] { profileList.addInternalProfile(m_input.ConsumeRandomLengthString(300)); },
            [&] { profileList.selectRemoteEntry(); },
        };
        m_input.PickValueInArray(disturbances)();
    }

    TW_UINT16 pickNumber() {
        const CapabilityTable::Entries& entries = m_capabilities.table().entries();
        // The upper bound is inclusive on purpose. With 100 entries, 0 to 99 pick a known
        // capability and 100 draws any 16-bit number.
        const auto index = m_input.ConsumeIntegralInRange<size_t>(0, entries.size());
        return index < entries.size() ? std::next(entries.begin(), static_cast<ptrdiff_t>(index))->first
                                      : m_input.ConsumeIntegral<TW_UINT16>();
    }

    // Mostly the last answer goes back with a few bytes changed, as it would from an application.
    void makeContainer(TW_CAPABILITY& capability) {
        std::vector<uint8_t> block;
        if (m_input.ConsumeBool()) {
            // TWON_ARRAY is 3 and TWON_RANGE is 6, so types 2 and 7 also occur, which are no
            // containers. The block starts empty and becomes all zeros below.
            capability.ConType = m_input.ConsumeIntegralInRange<TW_UINT16>(TWON_ARRAY - 1, TWON_RANGE + 1);
        } else {
            // This also replaces the capability number picked by the caller. The copied handle is
            // stale and is overwritten at the end; before the first answer, everything here is
            // zero.
            capability = m_lastAnswer;
            block = m_lastBlock;
        }
        // The padding makes the offsets below valid even for an empty block.
        block.resize(block.size() + sizeof(TW_ENUMERATION) + LARGEST_ITEM);
        for (int changes = m_input.ConsumeIntegralInRange(0, 8); changes > 0; --changes) {
            // The first 32 bytes hold the item type, the counts and the first items, where a
            // change matters most.
            const auto offset = m_input.ConsumeIntegralInRange<size_t>(0, 31);
            block[offset] = m_input.ConsumeIntegral<uint8_t>();
        }

        // A block's size cannot be known from its handle, so this one is as long as its list can believably be.
        const auto itemType = load<TW_UINT16>(block, 0);
        const auto count = load<TW_UINT32>(block, offsetof(TW_ARRAY, NumItems));
        // Ten items of TWTY_STR32 add 2560 bytes, ten of TWTY_UINT16 add 40. A count above the
        // limit adds nothing, which also bounds the memory one input can demand.
        if (count <= ReceivedContainer<Number>::MAX_ITEMS)
            block.resize(block.size() + count * (itemType >= TWTY_STR32 ? LARGEST_ITEM : sizeof(TW_UINT32)));
        // Random bytes would not be a handle at all, so the item becomes a real one or null, over
        // whatever the changes left there.
        if (itemType == TWTY_HANDLE) {
            const TW_HANDLE text = m_input.ConsumeBool() ? own(m_input.ConsumeRandomLengthString()) : nullptr;
            store(block, offsetof(TW_ONEVALUE, Item), text);
        }
        // One byte value in 256 sends no container at all.
        capability.hContainer = m_input.ConsumeIntegral<uint8_t>() < 255 ? own(block) : nullptr;
    }

    // Whatever is made here is freed at the end of the step, so callers must not free it.
    TW_HANDLE own(const auto& content) { return m_handles.emplace_back(m_around.memory.make(content)); }

    FuzzedDataProvider& m_input;
    // From here to m_capabilities the order is fixed: each member is built from those above it,
    // and destroyed before them.
    Surroundings m_around;
    Configuration m_configuration;
    KestraScannerInterface m_scanner{0, 0, m_configuration.apiqueue};
    SourceProfile m_profiles{m_scanner, [] { return false; }};
    // m_around is passed twice, as the host and as the memory manager.
    DatCapabilities m_capabilities{{m_configuration, m_around, m_scanner, m_profiles, m_around}};
    std::vector<TW_HANDLE> m_handles;
    TW_CAPABILITY m_lastAnswer{};
    std::vector<uint8_t> m_lastBlock;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    Session session(input);
    // Each step draws at least the byte that decides on a disturbance, so the loop ends.
    while (input.remaining_bytes() > 0)
        session.step();
    return 0;
}
