#pragma once

#include "isis/bridge/lock_order.h"
#include "isis/bridge/monitor.h"
#include "isis/bridge/scan/flow_state.h"

namespace kestra::isis {

class ScannerLink;

// Drives the FlowState: takes the API's images and messages, assembles sheets, and slows the scanner down to the pace
// of the host.
class DocumentFlow {
public:
    // While one exists the scanner is not held, and the image callback takes every image at once. The API reports
    // "scanning" until it has delivered its last image, and a reconnect waits for the callback: whoever waits for
    // either must not depend on the host to make room. The images are in the process's memory either way.
    class Draining {
    public:
        explicit Draining(DocumentFlow& flow) : m_flow(flow) { ++m_flow.lock()->drainers; }
        ~Draining() { --m_flow.lock()->drainers; }
        Draining(const Draining&) = delete;
        Draining& operator=(const Draining&) = delete;

    private:
        DocumentFlow& m_flow;
    };

    DocumentFlow(Context& context, ScannerLink& link)
        : m_context(context), m_link(link), m_state(lock_order::FLOW_STATE, context) {}

    Monitor<FlowState>::Access lock() { return m_state.lock(); }

    // The API's callbacks. KesICB waits for room, until the transfer is aborted or drained.
    void KesICB(ScannedImage image) noexcept;
    void KesCCB(const ScannerControl_t& message);

    // The body of the thread that assembles.
    void DocTsk(const platform::StopToken& stop) noexcept;

    // Holds or releases the scanner if the state asks for it. Tells whether it is as it should be.
    bool updateHold();

    // Drops all sheets, and every image that arrives until ResetScanResult. That releases a held scanner.
    void ClearAllDocs();

private:
    void take(ScannedImage image);
    bool waitForRoom(Monitor<FlowState>::Access& flow);
    void assemble(const platform::StopToken& stop);

    Context& m_context;
    ScannerLink& m_link;
    Monitor<FlowState> m_state;
    platform::Mutex m_holdMutex{lock_order::HOLD}; // keeps `breakHeld` and what the API was last told in step
};

} // namespace kestra::isis
