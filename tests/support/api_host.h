#pragma once

#include "client/api_functions.h"
#include "platform/shared_buffer.h"
#include "tests/support/recorder.h"
#include "tests/support/sandbox.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace kestra::test {

// An application of the scanner API: loads KesApi.dll and records whatever it reports. Have only one at a time.
class ApiHost : public ApiFunctions {
public:
    struct Message {
        uint32_t type;
        uint32_t value = 0;
        std::string text;

        bool operator==(const Message&) const = default;
    };

    struct Image {
        platform::SharedBuffer info;
        platform::SharedBuffer file;

        const ImageProperties_t& properties() const { return info.as<ImageInfo_t>()->imageproperties; }
    };

    // A text that an export hands out, with the export's result.
    struct Text {
        uint32_t result;
        std::string text;

        bool operator==(const Text&) const = default;
    };

    explicit ApiHost(const std::filesystem::path& folder = binaryFolder());
    ~ApiHost();

    // Registers the recording log with these settings.
    void configure(uint32_t logLevel, uint32_t fifoLimit = 0) const;

    uint32_t connect(int32_t highestSchema = KES_SCHEMA_CURRENT, int32_t lowestSchema = KES_SCHEMA_OLDEST) const;
    uint32_t setProfile(std::string_view text) const;
    static Text ask(uint32_t (*function)(char**));

    // How many lines of the log so far contain the text.
    size_t logged(std::string_view text) const;

    void unload();

    Recorder<Message> messages;
    Recorder<Image> images;
    Recorder<std::string> log;

    // These run inside the callbacks, before the recording. Set them while not connected.
    std::function<void(const Message&)> onMessage;
    std::function<void(const Image&)> onImage;

    // The recording callbacks, which are the application's at first.
    static void recordMessage(ScannerControl_t* message);
    static void recordImage(ImageInfo_t* info, unsigned char* image);

private:
    platform::Module m_library;
};

std::ostream& operator<<(std::ostream& stream, const ApiHost::Message& message);
std::ostream& operator<<(std::ostream& stream, const ApiHost::Text& text);

} // namespace kestra::test
