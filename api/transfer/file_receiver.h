#pragma once

#include "api/callbacks.h"
#include "api/commands/channel.h"
#include "api/commands/reply.h"
#include "api/transfer/importer.h"
#include "platform/mutex.h"

#include <memory>

namespace kestra::api {

// Fetches files from the scanner. The lock keeps a new request apart from the dispatcher's work, and is a leaf.
class FileReceiver {
public:
    FileReceiver(const CallbackLog& log, Callbacks& callbacks, Channel& channel)
        : m_log(log), m_callbacks(callbacks), m_channel(channel) {}

    // Gives up any earlier transfer and asks for a new one, without waiting.
    void request(Command command, std::filesystem::path directory);

    // For the dispatcher. A reply that is malformed or out of turn throws.
    void onMap(const Reply& reply);
    void onBegin(const Reply& reply);
    void onData(const Reply& reply);
    void onEnd(const Reply& reply);

private:
    const CallbackLog& m_log;
    Callbacks& m_callbacks;
    Channel& m_channel;

    platform::Mutex m_mutex;
    std::unique_ptr<Importer> m_importer GUARDED_BY(m_mutex) PT_GUARDED_BY(m_mutex) = std::make_unique<Importer>();
};

} // namespace kestra::api
