#pragma once

#include "platform/condition_variable.h"
#include "platform/stop_token.h"

#include <deque>
#include <optional>
#include <string>
#include <variant>

namespace kestra::api {

// What has come from the scanner and waits for the dispatcher, in the order of arrival. Its lock is a leaf.
class ReplyQueue {
public:
    // The place at which an image came between the texts.
    struct ImageMark {};

    using Item = std::variant<std::string, ImageMark>;

    void push(Item item) {
        const platform::Lock lock(m_mutex);
        m_items.push_back(std::move(item));
        m_filled.notify_one();
    }

    // Waits for the oldest item. Gives nothing once the stop is requested.
    std::optional<Item> pop(const platform::StopToken& stop) {
        platform::UniqueLock lock(m_mutex);
        m_filled.wait(lock, stop, [&]() REQUIRES(m_mutex) { return !m_items.empty(); });
        if (stop.stop_requested())
            return std::nullopt;
        std::optional<Item> item = std::move(m_items.front());
        m_items.pop_front();
        return item;
    }

    void clear() {
        const platform::Lock lock(m_mutex);
        m_items.clear();
    }

private:
    platform::Mutex m_mutex;
    platform::ConditionVariable m_filled;
    std::deque<Item> m_items GUARDED_BY(m_mutex);
};

} // namespace kestra::api
