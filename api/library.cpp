/*
 * Brings a connection to the scanner up and down and hands what the transport receives to the
 * parts that handle it. Connecting starts the worker threads, loads and opens the transport, and
 * then introduces the client; disconnecting takes leave of the scanner and undoes the rest in
 * StopAll. The connection mutex keeps these sequences apart, while the configuration mutex guards
 * the settings and the pointer to the loaded companions. Incoming images go to the pipeline and
 * incoming text to the dispatcher.
 */
#include "api/library.h"

#include "api/guard.h"
#include "platform/clock.h"
#include "profile/codec.h"
#include "protocol/data_object.h"

#include <algorithm>
#include <thread>

namespace kestra::api {
namespace {

using platform::SharedBuffer;

// The constants of the public interface repeat those of the profile code, and the build stops when
// the two drift apart.
static_assert(KES_SCHEMA_CURRENT == CURRENT_SCHEMA_VERSION && KES_SCHEMA_OLDEST == minSchemaVersion);

constexpr const char* VERSION = "KesApi.dll 2.2.1.3";

// Enough for both sides of two sheets. Each converter doubles an image in memory, which a 32-bit host can ill afford.
constexpr unsigned MAX_CONVERTERS = 4;

} // namespace

Library::Library(LibraryPaths theSettings, EntryPoints entryPoints, const Timing& theTiming)
    : settings(std::move(theSettings)), timing(theTiming), m_entryPoints(entryPoints) {}

Library::~Library() {
    callbacks.setControl(nullptr);
    callbacks.setImage(nullptr);
    // An empty configuration replaces the host's log callback before StopAll, during which the
    // parts may still log.
    ApiConfig_t silent{};
    Config_KesApi(silent);
    StopAll();
}

// The limit that takes effect is written back into the caller's structure: 0 becomes the default,
// and a value above MAX_LIMIT is cut to it.
uint32_t Library::Config_KesApi(ApiConfig_t& config) {
    config.apiqueue =
        config.apiqueue == 0 ? FlowControl::DEFAULT_LIMIT : std::min(config.apiqueue, FlowControl::MAX_LIMIT);

    const platform::Lock lock(m_configMutex);
    m_config = config;
    log.configure(config.logCallback, config.apilevel);
    flow.setLimit(config.apiqueue);
    // Without a transport the settings are only kept; openTransport passes them on when it loads
    // one.
    return m_companions ? m_companions->usb.Configure_KesUsb(&m_config) : uint32_t{ERR_NOERROR};
}

// Gives this library's version alone, or followed by " - " and the transport's when connected and
// the transport can tell it.
std::string Library::GetApiVersion() const {
    const auto transport = companions();
    char* text = nullptr;
    if (status.isOffline() || !transport || transport->usb.GetUsbVersion(&text) != ERR_NOERROR || !text)
        return VERSION;
    // Takes over the text that the transport allocated, and releases it only after the result has
    // been built from it.
    const auto owner = SharedBuffer::adopt(text);
    return std::string(VERSION) + " - " + text;
}

std::shared_ptr<const Companions> Library::companions() const {
    const platform::Lock lock(m_configMutex);
    return m_companions;
}

uint32_t Library::ScannerConnect(std::string_view client, int32_t highestSchema, int32_t lowestSchema) {
    // Must precede the lock and StopAll: on a callback's thread, StopAll would wait for the very
    // thread that is calling it.
    if (refuseInsideCallback("ScannerConnect"))
        return ERR_SEQUENCE_ERROR;
    const platform::Lock lock(m_connectionMutex);
    // Connecting while connected starts afresh, and what an earlier connection left behind is
    // cleared.
    StopAll();

    // The workers come first, so that they already run when the transport delivers something, and
    // the client is introduced last, once the channel is open.
    const uint32_t result = guarded(log, [&]() REQUIRES(m_connectionMutex) {
        if (const uint32_t failure = startWorkers())
            return failure;
        if (const uint32_t failure = openTransport())
            return failure;
        return introduce(client, highestSchema, lowestSchema);
    });
    if (result != ERR_NOERROR) {
        StopAll(); // ScannerDisconnect would refuse to, because the scanner is offline
        return result;
    }

    // From here on the connection is kept: an error from setting the time is returned without
    // stopping anything.
    status.setScannerState(KES_STATE_NOT_READY);
    return SetScannerTime();
}

uint32_t Library::ScannerDisconnect() {
    if (status.isOffline())
        return ERR_NOT_CONNECTED;
    if (refuseInsideCallback("ScannerDisconnect"))
        return ERR_SEQUENCE_ERROR;
    const platform::Lock lock(m_connectionMutex);

    const uint32_t result = guarded(log, [&]() REQUIRES(m_connectionMutex) { return takeLeave(); });
    // Runs even if the scanner did not answer the farewell. The farewell's error then takes
    // precedence over that of stopping.
    const uint32_t stopped = StopAll();
    return result != ERR_NOERROR ? result : stopped;
}

// Stopping waits for every thread on which a callback can run.
bool Library::refuseInsideCallback(const char* function) const {
    const bool inside = callbacks.isCallerInside();
    if (inside)
        log(1, "%s refused: it cannot be called from a callback\n", function);
    return inside;
}

// If a thread cannot be created, those already started stay in m_workers until ScannerConnect
// calls StopAll.
uint32_t Library::startWorkers() try {
    // The thread keeps a reference to the part, which works because the parts are members of this
    // object and the destructor stops the workers before they are destroyed.
    const auto start = [&](auto& part, auto body) REQUIRES(m_connectionMutex) {
        m_workers.emplace_back([this, &part, body](const platform::StopToken& stop) {
            // After a failure the work goes on with whatever comes next.
            while (!stop.stop_requested()) {
                guarded(log, [&] {
                    (part.*body)(stop);
                    return ERR_NOERROR;
                });
            }
        });
    };
    start(images, &ImagePipeline::runDelivery);
    start(dispatcher, &Dispatcher::ThreadProcReplyDispatcher);
    start(flow, &FlowControl::run);
    // hardware_concurrency may return 0 when the number is unknown, which the clamp turns into one
    // converter; 2 gives two, and 16 gives four.
    for (unsigned count = std::clamp(std::thread::hardware_concurrency(), 1U, MAX_CONVERTERS); count > 0; --count)
        start(images, &ImagePipeline::runConverter);
    return ERR_NOERROR;
} catch (const std::system_error& error) {
    log(1, "A worker thread cannot be started: %s\n", error.what());
    return ERR_CB_THREAD;
}

uint32_t Library::openTransport() {
    const auto transport = std::make_shared<Companions>(callbacks);
    if (const uint32_t failure = transport->load(settings))
        return failure;
    {
        // Publishing the companions and configuring them under one lock leaves no gap for
        // Config_KesApi: its settings are either in m_config already, or it finds the transport
        // and passes them on itself.
        const platform::Lock lock(m_configMutex);
        m_companions = transport;
        if (const uint32_t failure = transport->usb.Configure_KesUsb(&m_config))
            return failure;
    }
    // Registered before connecting, so that the first data already finds its receiver.
    if (const uint32_t failure = transport->usb.SetCB_DataInUsb(m_entryPoints.image, m_entryPoints.data))
        return failure;

    fifo.open();
    status.open();
    // The connecting function refers to local variables and is valid only during this call. The
    // sending one holds its own copy of DataOutUsb, so the channel can keep it; release() gives up
    // the frame's ownership whether or not sending succeeds.
    return channel.open(
        [&] { return transport->usb.ConnectUsb(protocol::USB_VENDOR_ID, protocol::USB_PRODUCT_ID); },
        [send = transport->usb.DataOutUsb](SharedBuffer frame) { return send(frame.release()) == ERR_NOERROR; });
}

// The client's range from lowest to highest schema must overlap the supported one. A highest
// schema below 1 means that none was named: the check is skipped, and ProfileExchange will then
// send no profile.
uint32_t Library::introduce(std::string_view client, int32_t highestSchema, int32_t lowestSchema) {
    if (highestSchema >= 1 && (highestSchema < minSchemaVersion || lowestSchema > CURRENT_SCHEMA_VERSION))
        return ERR_VERSION_MISMATCH;
    profileStore.clientSchema = highestSchema;
    const std::string arguments = quote(client) + " " + toString(highestSchema) + " " + toString(lowestSchema);
    return channel.request(Command::Connect, arguments).code;
}

// The closing message goes out only after the scanner has accepted the disconnect, and its own
// result is not reported.
uint32_t Library::takeLeave() {
    const uint32_t result = channel.request(Command::Disconnect, Channel::Limit::TurnAndAnswer).code;
    if (result == ERR_NOERROR)
        channel.send(Command::Disconnected);
    return result;
}

// The scanner knows no time zones: it is given the wall clock's reading as if that were UTC.
uint32_t Library::SetScannerTime() {
    // Read once, so that the seconds and the milliseconds belong to the same moment: 12:00:05.250
    // is sent as the seconds up to 12:00:05, then 250.
    const platform::LocalTime now = platform::LocalTime::now();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now.timePoint()).time_since_epoch();
    return channel.request(Command::SetTime, std::to_string(seconds.count()) + " " + toString(now.millisecond())).code;
}

// Can be called in any state of the connection, even with no transport loaded. The order is to
// close, stop the workers, disconnect, and only then reset the parts.
uint32_t Library::StopAll() {
    // Closing comes first: a worker, or a callback that runs on one, may be waiting for the scanner.
    fifo.close();
    channel.close();
    status.close();
    // All are asked to stop before the first is waited for, so that they wind down side by side.
    for (platform::Worker& worker : m_workers)
        worker.requestStop();
    m_workers.clear();
    fifo.clear();

    // Held to the end: the last report may go to a callback of the settings library.
    const auto transport = companions();
    const uint32_t result = transport ? transport->usb.DisconnectUsb() : uint32_t{ERR_NOERROR};
    {
        // Only the shared pointer is dropped here. The local copy keeps the libraries loaded until
        // the function ends, so they are not unloaded under this lock.
        const platform::Lock lock(m_configMutex);
        m_companions.reset();
    }

    // Cleared after the transport has disconnected, so that replies queued up to then do not reach
    // the next connection.
    replies.clear();
    channel.endEdit();
    flow.reset();
    profileStore.reset();
    status.reset();
    return result;
}

void Library::DataInCBImg(SharedBuffer info, SharedBuffer image) {
    // The calling thread counts among the channel's answering threads until this function returns.
    const ThreadSet::Member answering(channel.answerThreads());
    images.receive(std::move(info), std::move(image));
}

// An error or a missing payload is reported as a fault, and data of a type other than text is
// dropped.
void Library::DataInCBCmd(const SharedBuffer& payload, uint32_t type, int32_t error) {
    const ThreadSet::Member answering(channel.answerThreads());
    if (error != 0 || !payload)
        dispatcher.receiveFault(static_cast<uint32_t>(error));
    else if (protocol::hasType(type, protocol::TYPE_TEXT))
        dispatcher.receive(platform::boundedText({payload.as<char>(), payload.size()}));
}

} // namespace kestra::api
