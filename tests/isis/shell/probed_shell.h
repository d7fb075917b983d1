#pragma once

#include "tests/isis/shell/probes/bridge.h"
#include "tests/support/isis_host.h"

#include <functional>
#include <string>
#include <vector>

namespace kestra::test {

// The real shell, freshly installed with a probe for its bridge. Its set-up runs with the first message.
class ProbedShell final : private BridgeProbe {
public:
    explicit ProbedShell(std::string_view bridge = "BridgeProbe.dll")
        : m_bridge(platform::Module::load(installAs(bridge, "KesScn.dll"))) {
        if (decltype(&SetProbe) setProbe = nullptr; m_bridge.bind(setProbe, "SetProbe"))
            setProbe(this);
    }

    // Puts a built library beside the shell, under another name.
    std::filesystem::path installAs(std::string_view library, std::string_view name) const {
        std::filesystem::copy_file(binaryFolder() / library, folder / name);
        return folder / name;
    }

    // Sends a first message, and from then on leaves it to the shell to keep the bridge loaded.
    int start() {
        const int outcome = host.call(isis::PIX_DRV_HELPNAME);
        m_bridge = {};
        return outcome;
    }

    static bool bridgeIsLoaded() { return static_cast<bool>(platform::Module::loaded("KesScn.dll")); }

    std::string errorText(int32_t error, uint32_t size = isis::ERROR_TEXT_SIZE) const {
        GuardedBuffer buffer(size);
        block->errorText(error, isis::pointerOf<char>(buffer.address()), size);
        return buffer.text();
    }

    const Sandbox sandbox;
    const std::filesystem::path folder = sandbox.install({"KesUsb3.pxn"});

    bool acceptsBlock = true;
    std::function<isis::Status(uint32_t message, isis::Param p1, isis::Param p2)> answer;

    isis::DriverInitBlock* block = nullptr;
    std::vector<std::string> calls; // "Init", "DeInit" and the messages' numbers

    IsisHost host{folder / "KesUsb3.pxn"};

private:
    int32_t init(isis::DriverInitBlock& given) override {
        calls.emplace_back("Init");
        block = &given;
        return acceptsBlock;
    }

    void deInit() override {
        calls.emplace_back("DeInit");
        block->logPrintf("The bridge's last words\r\n");
    }

    isis::Status process(uint32_t message, isis::Param p1, isis::Param p2) override {
        calls.push_back(std::to_string(message));
        return answer ? answer(message, p1, p2) : isis::Status();
    }

    platform::Module m_bridge;
};

} // namespace kestra::test
