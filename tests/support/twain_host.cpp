/*
 * Loads the data source and talks to it as a manager and an application would. A test calls open,
 * then sets capabilities, enables the source, fetches images and ends each transfer; these
 * requests go through send, which reaches DS_Entry by way of sendFrom. In the other direction the
 * source calls the memory functions and managerEntry, which find their object through the global
 * host. Misuse by the source gathers in m_faults and m_memory until takeFaults or the destructor
 * collects it.
 */
#include "tests/support/twain_host.h"

#include "platform/files.h"
#include "platform/text.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace kestra::test {

using namespace kestra::twain;
namespace {

constexpr char SOURCE_FILE[] = "KestraU3.ds";
constexpr TW_UINT32 APPLICATION_ID = 3;

// Set last in the constructor, so a failed load leaves room for another host, and cleared after
// unloading, so that callbacks during the unload still find their object.
TwainHost* host = nullptr;

TW_HANDLE KESTRA_STDCALL allocateBlock(TW_UINT32 size) {
    return host->memory().allocate(size);
}

void KESTRA_STDCALL freeBlock(TW_HANDLE handle) {
    host->memory().free(handle);
}

TW_MEMREF KESTRA_STDCALL lockBlock(TW_HANDLE handle) {
    return host->memory().lock(handle);
}

void KESTRA_STDCALL unlockBlock(TW_HANDLE handle) {
    host->memory().unlock(handle);
}

void require(TwainResult result, const std::string& request) {
    if (result == success())
        return;
    std::ostringstream text;
    text << request << " was answered with " << result << '.';
    throw std::runtime_error(text.str());
}

} // namespace

TW_IDENTITY twainApplication(TW_UINT16 major, TW_UINT16 minor) {
    return {
        .Id = APPLICATION_ID,
        .Version = {1, 5, TWLG_USA, TWCY_USA, "Test build"},
        .ProtocolMajor = major,
        .ProtocolMinor = minor,
        .SupportedGroups = DG_CONTROL | DG_IMAGE | (major >= 2 ? DF_APP2 : 0),
        .Manufacturer = "Test Works",
        .ProductFamily = "Tests",
        .ProductName = "Test Host",
    };
}

TwainHost::TwainHost(TW_IDENTITY application, const std::filesystem::path& folder)
    : m_application(application), m_file(folder / SOURCE_FILE) {
    if (host)
        throw std::logic_error("There is a TWAIN host already.");
    load();
    host = this;
}

TwainHost::~TwainHost() {
    // The source goes first, because it may still free blocks while it unloads; what remains after
    // that is a leak.
    unload();
    host = nullptr;
    const std::vector<std::string> faults = takeFaults();
    for (const std::string& fault : faults)
        std::cerr << "TWAIN host: " << fault << '\n';
    // While another exception is unwinding the stack, the faults are only printed, so that the
    // first error can still be reported.
    if (!faults.empty() && std::uncaught_exceptions() == 0)
        std::abort();
}

void TwainHost::load() {
    if (m_source)
        return;
    m_source = platform::Module::load(m_file);
    if (!m_source || !m_source.bind(m_entry, "DS_Entry"))
        throw std::runtime_error(platform::toText(m_file) + " cannot be loaded.");
}

void TwainHost::unload() {
    if (!m_source)
        return;
    m_source = {};
    m_entry = nullptr;
    if (platform::Module::loaded(SOURCE_FILE))
        m_faults.add("The source stayed in the process.");
}

std::vector<std::string> TwainHost::takeFaults() {
    // This also forgets blocks that are still in use and reports them as never freed, so call it
    // when the source should hold nothing.
    std::vector<std::string> faults = m_memory.takeFaults();
    while (!m_faults.all().empty())
        faults.push_back(m_faults.take());
    return faults;
}

TW_ENTRYPOINT TwainHost::entryPoint() const {
    return {sizeof(TW_ENTRYPOINT), managerEntry, allocateBlock, freeBlock, lockBlock, unlockBlock};
}

TW_UINT16 TwainHost::sendFrom(TW_IDENTITY* origin, TW_UINT32 group, TW_UINT16 type, TW_UINT16 message, void* data) {
    if (!m_entry)
        throw std::logic_error("The source is not loaded.");
    return m_entry(origin, group, type, message, data);
}

TwainResult TwainHost::send(TW_UINT32 group, TW_UINT16 type, TW_UINT16 message, void* data) {
    // A source that keeps this pointer instead of copying the identity is left with freed memory,
    // which AddressSanitizer can detect. The copy also keeps the source from changing
    // m_application.
    const auto origin = std::make_unique<TW_IDENTITY>(m_application);
    TwainResult result{sendFrom(origin.get(), group, type, message, data)};
    // The condition code belongs to the triplet just answered, so it is fetched at once and with
    // the same origin.
    if (result.code == TWRC_FAILURE || result.code == TWRC_CHECKSTATUS) {
        TW_STATUS status{};
        sendFrom(origin.get(), DG_CONTROL, DAT_STATUS, MSG_GET, &status);
        result.condition = status.ConditionCode;
    }
    return result;
}

TwainResult TwainHost::open() {
    load();
    TW_IDENTITY source{};
    require(send(DG_CONTROL, DAT_IDENTITY, MSG_GET, &source), "DAT_IDENTITY");
    TW_ENTRYPOINT functions = entryPoint();
    // The memory functions have to arrive before MSG_OPENDS, since the source may allocate from
    // then on. Refusals up to here throw, while the answer to MSG_OPENDS goes back to the test.
    require(send(DG_CONTROL, DAT_ENTRYPOINT, MSG_SET, &functions), "DAT_ENTRYPOINT");
    // The manager assigns this number; managerEntry later accepts a notification only from an
    // origin that carries it.
    source.Id = SOURCE_ID;
    return send(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source);
}

TwainResult TwainHost::close() {
    TW_IDENTITY source{.Id = SOURCE_ID};
    return send(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source);
}

TwainResult TwainHost::enable(bool showUi) {
    TW_USERINTERFACE userInterface{.ShowUI = showUi};
    return send(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &userInterface);
}

TwainResult TwainHost::disable() {
    TW_USERINTERFACE userInterface{};
    return send(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &userInterface);
}

void TwainHost::awaitNotification(TW_UINT16 message) {
    while (notifications.take() != message)
        continue;
}

void TwainHost::onNotification(std::function<void(TW_UINT16)> handler) {
    const std::lock_guard lock(m_handlerMutex);
    m_handler = std::move(handler);
}

TW_UINT16 KESTRA_STDCALL TwainHost::managerEntry(TW_IDENTITY* origin, TW_IDENTITY* destination, TW_UINT32 group,
                                                 TW_UINT16 type, TW_UINT16 message, TW_MEMREF data) {
    if (!origin || origin->Id != SOURCE_ID || !destination || destination->Id != host->m_application.Id ||
        group != DG_CONTROL || type != DAT_NULL || data) {
        // Such a message reaches neither the handler nor notifications, so awaitNotification goes
        // on waiting.
        host->m_faults.add(msgName(message) + " was not sent as a notification from the source to its application.");
        return TWRC_FAILURE;
    }

    // The handler is copied and the mutex released before the call. A handler may send triplets
    // that cause another notification, or replace itself, and either would block on a mutex still
    // held.
    std::unique_lock lock(host->m_handlerMutex);
    const auto handler = host->m_handler;
    lock.unlock();
    // A std::exception must not pass through the source's code, so it becomes a fault. The message
    // is recorded all the same, and a waiting test goes on.
    try {
        if (handler)
            handler(message);
    } catch (const std::exception& error) {
        host->m_faults.add("The handler of " + msgName(message) + " failed: " + error.what());
    }
    host->notifications.add(message);
    return TWRC_SUCCESS;
}

CapabilityAnswer TwainHost::query(TW_UINT16 capability, TW_UINT16 message) {
    TW_CAPABILITY record{capability, TWON_DONTCARE16, nullptr};
    CapabilityAnswer answer{send(DG_CONTROL, DAT_CAPABILITY, message, &record)};
    // An application frees nothing after a failure, so a container that comes with one counts as leaked.
    if (!answer.result.failed()) {
        // take copies the container and frees it, and decode frees the handles inside. The raw
        // block is kept, so a test can check bytes that decode skips.
        answer.block = m_memory.take(record.hContainer);
        answer.container = decode(record.ConType, answer.block, m_memory);
    }
    return answer;
}

Container TwainHost::get(TW_UINT16 capability, TW_UINT16 message) {
    CapabilityAnswer answer = query(capability, message);
    require(answer.result, msgName(message) + " of " + capName(capability));
    return std::move(answer.container);
}

Item TwainHost::current(TW_UINT16 capability) {
    const Container container = get(capability, MSG_GETCURRENT);
    if (container.kind != TWON_ONEVALUE)
        throw std::runtime_error(capName(capability) + " has no single current value.");
    return container.items.front();
}

TW_UINT32 TwainHost::support(TW_UINT16 capability) {
    return static_cast<TW_UINT32>(get(capability, MSG_QUERYSUPPORT).items.at(0).number());
}

TwainResult TwainHost::set(TW_UINT16 capability, const Item& value) {
    // If the source refuses MSG_GETDEFAULT, this throws instead of returning the refusal. The
    // overload that takes a Container asks nothing beforehand.
    return set(capability, Container::oneValue(get(capability, MSG_GETDEFAULT).itemType, value));
}

TwainResult TwainHost::setArray(TW_UINT16 capability, const Items& values) {
    return set(capability, Container::array(get(capability, MSG_GETDEFAULT).itemType, values));
}

TwainResult TwainHost::set(TW_UINT16 capability, const Container& container, TW_UINT16 message) {
    std::vector<TW_HANDLE> handles;
    const TwainResult result = setBlock(capability, container.kind, encode(container, m_memory, handles), message);
    for (TW_HANDLE handle : handles)
        m_memory.free(handle);
    return result;
}

TwainResult TwainHost::setBlock(TW_UINT16 capability, TW_UINT16 kind, std::span<const uint8_t> block,
                                TW_UINT16 message) {
    TW_HANDLE handle = m_memory.make(block);
    TW_CAPABILITY record{capability, kind, handle};
    const TwainResult result = send(DG_CONTROL, DAT_CAPABILITY, message, &record);
    // The container still belongs to the application: had the source freed it, this call would
    // record a fault.
    m_memory.free(handle);
    return result;
}

TwainResult TwainHost::resetAll(TW_UINT16 capability) {
    TW_CAPABILITY record{capability, TWON_DONTCARE16, nullptr};
    return send(DG_CONTROL, DAT_CAPABILITY, MSG_RESETALL, &record);
}

TransferredImage TwainHost::transferNative() {
    TW_HANDLE bitmap = nullptr;
    TransferredImage image{send(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &bitmap)};
    if (image.result.code == TWRC_XFERDONE)
        image.bytes = m_memory.take(bitmap);
    return image;
}

TransferredImage TwainHost::transferMemory(TW_UINT32 bufferSize, TW_UINT16 type) {
    TransferredImage image;
    std::vector<uint8_t> buffer(bufferSize);
    while (image.result.code == TWRC_SUCCESS) {
        // The record starts with don't-care values, so a test can tell which fields the source
        // filled. An untouched BytesWritten is 0xFFFFFFFF and fails the size check below.
        constexpr TW_UINT32 unset = TWON_DONTCARE32;
        TW_IMAGEMEMXFER record{TWON_DONTCARE16, unset, unset, unset,
                               unset,           unset, unset, {TWMF_APPOWNS | TWMF_POINTER, bufferSize, buffer.data()}};
        image.result = send(DG_IMAGE, type, MSG_GET, &record);
        if (image.result.code != TWRC_SUCCESS && image.result.code != TWRC_XFERDONE)
            break;
        // No bytes with TWRC_SUCCESS would repeat the loop without progress, so only the last
        // buffer may be empty.
        if (record.BytesWritten > bufferSize || (record.BytesWritten == 0 && image.result.code == TWRC_SUCCESS))
            throw std::runtime_error("The source claims to have written " + std::to_string(record.BytesWritten) +
                                     " bytes.");
        image.bytes.insert(image.bytes.end(), buffer.begin(), buffer.begin() + record.BytesWritten);
        // The record's pointer leads into the local buffer, which the next call reuses and which
        // is gone on return; the data is in image.bytes.
        image.buffers.push_back(record);
    }
    return image;
}

int TwainHost::endTransfer() {
    TW_PENDINGXFERS pending{};
    require(send(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending), "MSG_ENDXFER");
    // Count is unsigned, so 0xFFFF has to pass through a signed 16-bit type to become -1 rather
    // than 65535.
    return static_cast<TW_INT16>(pending.Count);
}

} // namespace kestra::test
