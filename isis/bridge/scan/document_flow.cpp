#include "isis/bridge/scan/document_flow.h"

#include "isis/bridge/scan/scanner_link.h"
#include "platform/memory.h"
#include "platform/worker.h"

namespace kestra::isis {
namespace {

// Nothing announces that the host has given memory back.
constexpr std::chrono::milliseconds MEMORY_POLL{100};

} // namespace

// Whatever fails, the image is lost, and so is the scan.
void DocumentFlow::KesICB(ScannedImage image) noexcept {
    const bool taken = platform::guarded(
        false,
        [&](const platform::Fault& fault) {
            if (fault.is<std::exception>()) // which only a lack of memory can cause

                m_context.log("[KesICB] Error OUT OF MEMORY");
            else
                m_context.log.fault("[KesICB]", fault);
        },
        [&] {
            take(std::move(image));
            return true;
        });
    if (!taken) {
        auto flow = lock();
        flow->transferAbort = true;
        flow->imageCallbackError = DRV_ERROR_NOMEM;
    }
}

void DocumentFlow::take(ScannedImage image) {
    const Arrival arrival = lock()->noteArrival(image.properties());
    logImage(m_context.log, image, arrival);
    if (image.stream() >= STREAM_COUNT) {
        m_context.log("[KesICB] Error invalid stream %zu, image dropped", image.stream());
        lock()->noteLostImage();
        return;
    }

    auto flow = lock();
    const bool wanted = waitForRoom(flow);
    if (flow->phase() == FlowState::Phase::Abandoned) {
        m_context.log("[KesICB] Image of an abandoned scan dropped");
    } else if (wanted) {
        flow->queueImage(std::move(image));
    } else {
        flow->imageCallbackError = DRV_ERROR_BUFFEROVERRUN;
        m_context.log("[KesICB] Error image overrun");
    }
}

// Tells whether the image is still wanted.
bool DocumentFlow::waitForRoom(Monitor<FlowState>::Access& flow) {
    const auto mustNotWait = [&] {
        return flow->transferAbort || flow->phase() == FlowState::Phase::Abandoned || flow->drainers > 0;
    };

    // With no sheet waiting, only more images can get the host going again.
    const auto hasMemory = [&] {
        return mustNotWait() || flow->docCount() == 0 || platform::availableVirtualMemory() >= flow->memoryMargin;
    };
    if (!flow.waitFor(MEMORY_POLL, hasMemory)) {
        m_context.log("++[KesICB] Error buffer full");
        while (!flow.waitFor(MEMORY_POLL, hasMemory)) {
        }
    }

    flow.wait([&] { return mustNotWait() || !flow->isImageQueueFull(); });
    return !flow->transferAbort;
}

void DocumentFlow::KesCCB(const ScannerControl_t& message) {
    const std::string_view text = platform::boundedText(message.text);
    m_context.log("[KesCCB] %3u %s: %u %.*s ", message.type, ControlTypeName(message.type), message.value,
                  static_cast<int>(text.size()), text.data());
    lock()->takeControlMessage(message.type, message.value, text);
}

void DocumentFlow::DocTsk(const platform::StopToken& stop) noexcept {
    while (!stop.stop_requested()) {
        bool settled = false;
        try {
            assemble(stop);
            settled = updateHold();
        } catch (const std::exception& error) {
            m_context.log("[DocTsk] Error %s", error.what());
        }
        if (!settled)
            platform::sleepFor(stop, m_context.timeouts.missingImage);
    }
}

// Waits for images or for a reason to change the hold, and assembles the images that there are.
void DocumentFlow::assemble(const platform::StopToken& stop) {
    auto flow = lock();
    const auto holdMustChange = [&] { return flow->wantsHold() != flow->breakHeld; };
    if (!flow.waitFor(
            m_context.timeouts.missingImage, [&] { return flow->canAssemble() || holdMustChange(); }, stop))
        flow->finishAbandonedDoc();
    while (flow->canAssemble())
        flow->assembleImage();
}

bool DocumentFlow::updateHold() {
    const platform::Lock holdLock(m_holdMutex);
    const bool hold = lock()->wantsHold();
    if (hold == lock()->breakHeld)
        return true;

    // A hold that the API keeps would stop every later image, so a release is tried until it has worked. A hold does
    // not outlive its connection.
    if (hold)
        m_link.ScanBreak();
    else if (m_link.ScanContinue() != ERR_NOERROR && m_context.state.connected)
        return false;
    lock()->breakHeld = hold;
    return true;
}

void DocumentFlow::ClearAllDocs() {
    lock()->ClearAllDocs();
    updateHold();
}

} // namespace kestra::isis
