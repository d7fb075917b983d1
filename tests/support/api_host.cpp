/*
 * Loads the scanner API library, registers callbacks and records the messages, images and log
 * lines that come back. The callbacks are plain functions without a context, so they reach the
 * object through one pointer, which is set only after loading has succeeded. They take over the
 * messages and images that the library hands them.
 */
#include "tests/support/api_host.h"

#include <ostream>

namespace kestra::test {
namespace {

using platform::SharedBuffer;

ApiHost* host = nullptr;

} // namespace

ApiHost::ApiHost(const std::filesystem::path& folder) : m_library(platform::Module::load(folder / API_LIBRARY_NAME)) {
    if (!bindAll(m_library))
        throw std::runtime_error("KesApi.dll cannot be loaded.");
    host = this;
    SetCB_ScannerControlCB(recordMessage);
    SetCB_ImageCB(recordImage);
}

ApiHost::~ApiHost() {
    // The library goes first, while host is still valid for a callback that it may make.
    unload();
    host = nullptr;
}

void ApiHost::unload() {
    m_library = {};
}

void ApiHost::configure(uint32_t logLevel, uint32_t fifoLimit) const {
    ApiConfig_t config{[](const char* line) { host->log.add(line); }, logLevel, logLevel ? 1U : 0U, fifoLimit};
    Config_KesApi(&config);
}

uint32_t ApiHost::connect(int32_t highestSchema, int32_t lowestSchema) const {
    return ScannerConnect("test", highestSchema, lowestSchema);
}

uint32_t ApiHost::setProfile(std::string_view text) const {
    // release() gives up ownership, so this side must not touch the buffer afterwards.
    return SetScannerSetup(SharedBuffer::fromText(text).release<char>());
}

ApiHost::Text ApiHost::ask(uint32_t (*function)(char**)) {
    char* text = nullptr;
    const uint32_t result = function(&text);
    return {result, takeText(text)};
}

size_t ApiHost::logged(std::string_view text) const {
    return std::ranges::count_if(log.all(), [&](const std::string& line) { return line.find(text) != line.npos; });
}

void ApiHost::recordMessage(ScannerControl_t* message) {
    // The text has to be copied, because the message is freed with owner at the end of this
    // function.
    const auto owner = SharedBuffer::adopt(message);
    const Message copy{message->type, message->value, message->text};
    if (host->onMessage)
        host->onMessage(copy);
    host->messages.add(copy);
}

void ApiHost::recordImage(ImageInfo_t* info, unsigned char* image) {
    Image received{SharedBuffer::adopt(info, sizeof *info), SharedBuffer::adopt(image, info->imageproperties.size)};
    if (host->onImage)
        host->onImage(received);
    host->images.add(std::move(received));
}

std::ostream& operator<<(std::ostream& stream, const ApiHost::Message& message) {
    return stream << message.type << " " << message.value << " \"" << message.text << '"';
}

std::ostream& operator<<(std::ostream& stream, const ApiHost::Text& text) {
    return stream << text.result << " \"" << text.text << '"';
}

} // namespace kestra::test
