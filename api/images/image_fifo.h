#pragma once

#include "api/images/target_profiles.h"
#include "platform/shared_buffer.h"
#include "platform/stop_token.h"

#include <kestra/api.h>

#include "platform/condition_variable.h"

#include <atomic>
#include <deque>
#include <optional>

namespace kestra::api {

struct ImageFifoEntry {
    platform::SharedBuffer info;               // at least a whole ImageInfo_t
    platform::SharedBuffer image;              // exactly the file, or none
    std::optional<ColorConversion> conversion; // what is still to be done; without one the entry is ready

    ImageProperties_t& properties() const { return info.as<ImageInfo_t>()->imageproperties; }
};

// The images between the transport and the application, in the order of arrival and without a bound.
//
// An entry goes: waiting for a converter -> claimed -> ready -> being delivered -> removed; most begin as ready. It
// keeps its place in memory, and while it is claimed or being delivered only that thread touches its buffers.
// The lock is a leaf. Every wait gives nothing once its stop is requested.
class ImageFifo {
public:
    // Entries are taken only between these two.
    void open();
    void close();

    // Drops all entries. No thread may be working on one.
    void clear();

    void push(ImageFifoEntry entry);

    // For the converters.
    ImageFifoEntry* claimConversion(const platform::StopToken& stop);
    void markReady(ImageFifoEntry& entry);

    // For the one thread that delivers. The head counts as waiting until it is removed.
    ImageFifoEntry* awaitHead(const platform::StopToken& stop);
    void removeHead();

    // While held, awaitHead gives no entry.
    void setHeld(bool held);
    bool isHeld() const;

    uint32_t size() const { return m_size; }

    // For the one thread that watches. Gives the size once it is not `known` any longer, or after wakeWatcher.
    std::optional<uint32_t> watchSize(uint32_t known, const platform::StopToken& stop);
    void wakeWatcher();

private:
    void publish() REQUIRES(m_mutex);

    mutable platform::Mutex m_mutex;
    platform::ConditionVariable m_changed;
    platform::ConditionVariable m_conversionAdded;
    std::deque<ImageFifoEntry> m_entries GUARDED_BY(m_mutex);
    std::deque<ImageFifoEntry*> m_unclaimed GUARDED_BY(m_mutex);
    std::atomic<uint32_t> m_size = 0; // written under the lock
    bool m_open GUARDED_BY(m_mutex) = false;
    bool m_held GUARDED_BY(m_mutex) = false;
    bool m_wakeWatcher GUARDED_BY(m_mutex) = false;
};

} // namespace kestra::api
