/*
 * Keeps images in order of arrival although their conversions may finish in another. push appends
 * an entry and, if it needs converting, also lists a pointer to it in m_unclaimed; markReady
 * clears the conversion, which is what awaitHead looks for at the front. A slow conversion at the
 * head therefore holds back the ready entries behind it. The deliverer and the watcher share
 * m_changed, so publish has to wake all waiters, and each checks its own condition again.
 */
#include "api/images/image_fifo.h"

namespace kestra::api {

void ImageFifo::open() {
    const platform::Lock lock(m_mutex);
    m_open = true;
}

void ImageFifo::close() {
    const platform::Lock lock(m_mutex);
    m_open = false;
}

void ImageFifo::clear() {
    const platform::Lock lock(m_mutex);
    m_unclaimed.clear();
    m_entries.clear();
    publish();
}

void ImageFifo::push(ImageFifoEntry entry) {
    const platform::Lock lock(m_mutex);
    if (!m_open)
        return;

    // Should memory run out on the way, the image is delivered as it is rather than never.
    auto conversion = std::exchange(entry.conversion, std::nullopt);
    // A deque leaves references to its elements valid when others are added or removed at its
    // ends, so the pointer stored below lasts until this very entry is removed.
    ImageFifoEntry& queued = m_entries.emplace_back(std::move(entry));
    publish();
    if (conversion) {
        m_unclaimed.push_back(&queued);
        queued.conversion = conversion;
        m_conversionAdded.notify_one();
    }
}

ImageFifoEntry* ImageFifo::claimConversion(const platform::StopToken& stop) {
    platform::UniqueLock lock(m_mutex);
    m_conversionAdded.wait(lock, stop, [&]() REQUIRES(m_mutex) { return !m_unclaimed.empty(); });
    if (stop.stop_requested())
        return nullptr;
    ImageFifoEntry* entry = m_unclaimed.front();
    m_unclaimed.pop_front();
    return entry;
}

void ImageFifo::markReady(ImageFifoEntry& entry) {
    const platform::Lock lock(m_mutex);
    entry.conversion.reset();
    publish();
}

ImageFifoEntry* ImageFifo::awaitHead(const platform::StopToken& stop) {
    platform::UniqueLock lock(m_mutex);
    m_changed.wait(lock, stop,
                   [&]() REQUIRES(m_mutex) { return !m_held && !m_entries.empty() && !m_entries.front().conversion; });
    return stop.stop_requested() ? nullptr : &m_entries.front();
}

void ImageFifo::removeHead() {
    const platform::Lock lock(m_mutex);
    m_entries.pop_front();
    publish();
}

void ImageFifo::setHeld(bool held) {
    const platform::Lock lock(m_mutex);
    m_held = held;
    publish();
}

bool ImageFifo::isHeld() const {
    const platform::Lock lock(m_mutex);
    return m_held;
}

std::optional<uint32_t> ImageFifo::watchSize(uint32_t known, const platform::StopToken& stop) {
    platform::UniqueLock lock(m_mutex);
    // Comparing with the caller's last size catches a change made between two calls. A size that
    // went from 3 to 5 and back to 3 in the meantime does not count as one.
    m_changed.wait(lock, stop, [&]() REQUIRES(m_mutex) { return m_size != known || m_wakeWatcher; });
    m_wakeWatcher = false;
    return stop.stop_requested() ? std::nullopt : std::optional(m_size.load());
}

void ImageFifo::wakeWatcher() {
    const platform::Lock lock(m_mutex);
    m_wakeWatcher = true;
    m_changed.notify_all();
}

void ImageFifo::publish() {
    m_size = static_cast<uint32_t>(m_entries.size());
    m_changed.notify_all();
}

} // namespace kestra::api
