#pragma once

#include "api/callbacks.h"
#include "api/commands/dispatcher.h"
#include "api/companions.h"
#include "api/images/image_pipeline.h"
#include "api/library_paths.h"
#include "api/lock_order.h"
#include "api/profiles/profile_editor.h"
#include "api/profiles/profile_exchange.h"
#include "api/timing.h"
#include "api/transfer/file_sender.h"
#include "platform/mutex.h"
#include "platform/worker.h"

#include <list>
#include <memory>

namespace kestra::api {

// The whole state of KesApi.dll: its parts, and the connection that sets them running.
//
// loaded -> ScannerConnect -> connected -> ScannerDisconnect, a failed or another ScannerConnect -> loaded.
// While connected there are, beside the transport's receive thread, the dispatcher, the image-out thread, the
// flow-control thread and the colour converters.
//
// Lock order (lock_order.h): connection mutex, brake mutex, the channel's turn, its send mutex, the transport's log,
// the host's log. All other locks are leaves. No image or control callback runs under a lock that it could ask for: the
// one that may be held is the connection mutex, and a callback may neither connect nor disconnect.
class Library {
public:
    // The transport calls plain functions, which must pass their arguments on to DataInCBImg and DataInCBCmd.
    struct EntryPoints {
        protocol::ImageObjectCallback image;
        protocol::DataObjectCallback data;
    };

    // Starts no thread and loads no library. `timing` must outlive the library.
    Library(LibraryPaths settings, EntryPoints entryPoints, const Timing& timing = DEFAULT_TIMING);

    // Ends a connection without a word to the scanner or to the host, whose callbacks may be gone by now.
    ~Library();

    uint32_t Config_KesApi(ApiConfig_t& config);
    std::string GetApiVersion() const;

    // Both give ERR_SEQUENCE_ERROR inside a callback, and then change nothing.
    uint32_t ScannerConnect(std::string_view client, int32_t highestSchema, int32_t lowestSchema);
    uint32_t ScannerDisconnect();

    // On the transport's thread. The size of `image` and of `payload` is the count that the transport gave.
    void DataInCBImg(platform::SharedBuffer info, platform::SharedBuffer image);
    void DataInCBCmd(const platform::SharedBuffer& payload, uint32_t type, int32_t error);

    // None while not connected. Both libraries stay loaded for as long as somebody holds this.
    std::shared_ptr<const Companions> companions() const;

    // The parts, each after those that it uses.
    const LibraryPaths settings;
    const Timing& timing;
    CallbackLog log{"[KesAPI] ", CallbackLog::Delivery::Concurrent};
    Callbacks callbacks{log};
    Channel channel{log, timing};
    ReplyQueue replies;
    ImageFifo fifo;
    Status status{log, callbacks, fifo};
    FlowControl flow{channel, fifo, status};
    ProfileStore profileStore;
    LocalProfiles localProfiles{log, settings.profileFolder};
    ProfileExchange profiles{log, channel, profileStore, localProfiles, settings.overrideProfile};
    ProfileEditor editor{log, channel, replies, profileStore};
    FileSender fileSender{log, callbacks, channel, timing};
    FileReceiver fileReceiver{log, callbacks, channel};
    ImagePipeline images{log, callbacks, fifo, replies, status, profileStore, settings.imageStorage};
    Dispatcher dispatcher{replies, {log, callbacks, channel, status, flow, profileStore, localProfiles, fileReceiver}};

private:
    bool refuseInsideCallback(const char* function) const;

    // The steps of connecting and disconnecting, under the connection mutex.
    uint32_t startWorkers() REQUIRES(m_connectionMutex);
    uint32_t openTransport() REQUIRES(m_connectionMutex);
    uint32_t introduce(std::string_view client, int32_t highestSchema, int32_t lowestSchema)
        REQUIRES(m_connectionMutex);
    uint32_t takeLeave() REQUIRES(m_connectionMutex);
    uint32_t SetScannerTime() REQUIRES(m_connectionMutex);
    uint32_t StopAll() REQUIRES(m_connectionMutex);

    const EntryPoints m_entryPoints;

    platform::Mutex m_connectionMutex{lock_order::CONNECTION};
    std::list<platform::Worker> m_workers GUARDED_BY(m_connectionMutex);

    mutable platform::Mutex m_configMutex ACQUIRED_AFTER(m_connectionMutex);
    ApiConfig_t m_config GUARDED_BY(m_configMutex){.apiqueue = FlowControl::DEFAULT_LIMIT};
    std::shared_ptr<const Companions> m_companions GUARDED_BY(m_configMutex);
};

} // namespace kestra::api
