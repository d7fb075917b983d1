/*
 * Turns the transfers of the IN endpoint into whole objects, one transfer per call of take(). With
 * no object in progress, a transfer has to open one: its header is checked, the buffers are set up
 * and its bytes stored. Later transfers continue that object until nothing is missing. A fault
 * ends the object and can come back as a report with the bytes at hand. Between calls the state is
 * the object, its start time and whether a refusal has been reported.
 */
#include "transport/reassembler.h"

#include <algorithm>
#include <utility>

namespace kestra::transport {
namespace {

using platform::SharedBuffer;

// For the log: a word of the transfer, or 0 where it has none.
uint32_t wordAt(Bytes transfer, size_t index) {
    return index < transfer.size() / 4 ? load<uint32_t>(transfer, index * 4) : 0;
}

// The report, with a copy of these bytes for the receiver's diagnosis if there is memory for one.
Received reportWith(uint32_t error, Bytes first, Bytes second = {}) {
    try {
        SharedBuffer copy(first.size() + second.size());
        std::ranges::copy(second, std::ranges::copy(first, copy.data()).out);
        const auto count = static_cast<uint32_t>(copy.size());
        return {.data = std::move(copy), .count = count, .error = error};
    } catch (const std::bad_alloc&) {
        return {.error = error};
    }
}

} // namespace

std::optional<Received> Reassembler::take(Bytes transfer, Time now) {
    if (transfer.empty())
        return std::nullopt;
    logSummary(transfer);
    return m_object ? takeContinuation(transfer, now) : takeFirst(transfer, now);
}

std::optional<Received> Reassembler::takeFirst(Bytes transfer, Time now) {
    if (const uint32_t error = checkFirst(transfer)) {
        if (error == ERR_DO_WRONG_KESSID)
            logDump(transfer);
        return refuse(error, transfer);
    }
    try {
        m_object = IncomingObject::begin(transfer);
    } catch (const std::bad_alloc&) {
        m_log(1, "No memory for an object of %u bytes\n", headerOf(transfer).kesLEN);
        m_outOfStep = false; // a page is being lost, which is never kept quiet
    }
    if (!m_object)
        return refuse(ERR_DO_WRONG_KESLEN, transfer);

    m_outOfStep = false;
    m_started = now;
    m_object->append(transfer);
    return completedObject();
}

uint32_t Reassembler::checkFirst(Bytes transfer) const {
    const auto header = headerOf(transfer);
    if (const uint32_t error = checkHeader(header))
        return error;
    // With reads of 0x40000 bytes, an object of 0x50000 must fill its first transfer, and one of
    // 0x100 must arrive complete in it.
    if (transfer.size() < std::min(m_transferSize, header.kesLEN))
        return ERR_UNEXPECTED_SHORT_PACKET;
    // Padding up to a whole transfer is accepted, since append() drops what lies beyond the
    // object's end.
    if (transfer.size() > roundUp(header.kesLEN, m_transferSize))
        return ERR_PACKET_LARGER_THAN_KESLEN;
    return ERR_NOERROR;
}

std::optional<Received> Reassembler::takeContinuation(Bytes transfer, Time now) {
    const std::chrono::milliseconds timeout(m_object->header().timeout);
    const uint32_t missing = m_object->missing();

    // A timeout of 0 means no limit. Lateness shows only when a transfer arrives, and then even
    // the one that would complete the object ends it with ERR_DO_TIMEOUT.
    const bool late = timeout.count() != 0 && now - m_started >= timeout;
    if (late || transfer.size() < std::min(m_transferSize, missing)) {
        m_object->append(transfer);
        return endObject().abandon(late ? ERR_DO_TIMEOUT : ERR_UNEXPECTED_SHORT_PACKET);
    }
    if (transfer.size() > roundUp(missing, m_transferSize)) {
        // The buffer has the object's full size, so only the first `count` bytes hold received
        // data. The surplus transfer is not stored but follows them in the report.
        const Received stored = endObject().abandon(ERR_DO_MORE_DATA_THAN_KESLEN);
        return reportWith(stored.error, stored.data.bytes().first(stored.count), transfer);
    }
    m_object->append(transfer);
    return completedObject();
}

std::optional<Received> Reassembler::refuse(uint32_t error, Bytes transfer) {
    // Sets the flag and tests its old value at once: the first refusal is reported, later ones
    // give nothing until takeFirst() clears it.
    if (std::exchange(m_outOfStep, true))
        return std::nullopt;
    return reportWith(error, transfer);
}

std::optional<Received> Reassembler::completedObject() {
    if (m_object->missing() > 0)
        return std::nullopt;
    return endObject().finish();
}

IncomingObject Reassembler::endObject() {
    // Leaves m_object empty, so that the next transfer is taken as a first one.
    return *std::exchange(m_object, std::nullopt);
}

void Reassembler::logSummary(Bytes transfer) const {
    const auto word = [&](size_t index) { return wordAt(transfer, index); };
    // Below 4 bytes the last index wraps around to the largest size_t, for which wordAt() gives 0.
    m_log(2, "1--> %08zu bytes - %08X %08X %08X %08X %08X %08X %08X ... %08X %s\n", transfer.size(), word(0), word(1),
          word(2), word(3), word(4), word(5), word(6), word(transfer.size() / 4 - 1),
          word(0) == protocol::MAGIC ? "kesSID" : "");
}

void Reassembler::logDump(Bytes transfer) const {
    if (!m_log.enabled(2))
        return;
    m_log(2, "Buffer dump Error %d (ERR_DO_WRONG_KESSID):\n", ERR_DO_WRONG_KESSID);
    for (size_t offset = 0; offset < transfer.size(); offset += 32) {
        const auto word = [&](size_t index) { return wordAt(transfer.subspan(offset), index); };
        m_log(2, "%08zX: %08X %08X %08X %08X %08X %08X %08X %08X\n", offset, word(0), word(1), word(2), word(3),
              word(4), word(5), word(6), word(7));
    }
}

} // namespace kestra::transport
