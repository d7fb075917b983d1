// Takes each line of its input as a text from the scanner, while a file transfer and perhaps an edit are pending.

#include "api/library.h"
#include "tests/support/sandbox.h"

#include <cstdlib>
#include <sstream>

using namespace kestra;
namespace fs = std::filesystem;

namespace {

// A receiver reads the text up to its NUL, and for two types as many bytes as the value says.
void checkMessage(ScannerControl_t* message) {
    const auto owner = platform::SharedBuffer::adopt(message);
    const bool hasLength = message->type == CTYPE_CONFIG_DONE || message->type == CTYPE_COMMAND_CTRLAPP;
    if (message->text[KES_TEXT_SIZE - 1] != '\0' || (hasLength && message->value >= KES_TEXT_SIZE))
        std::abort();
}

bool hasOneEntry(const fs::path& folder) {
    return std::distance(fs::directory_iterator(folder), {}) == 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const test::Sandbox sandbox;
    const fs::path target = sandbox.makeFolder("outer/target");
    {
        api::Library library({}, {});
        ApiConfig_t config{[](const char*) {}, 3};
        library.Config_KesApi(config);
        library.callbacks.setControl(checkMessage);
        library.status.open();
        library.fileReceiver.request(api::Command::GetAllLogFiles, target);
        library.localProfiles.select(target / "profile_A.kes", "158,", "A");
        if (size % 2)
            library.channel.beginEdit();

        std::istringstream lines(std::string(data, data + size));
        for (std::string line; std::getline(lines, line);)
            library.dispatcher.handle(line.c_str());
    }
    if (!hasOneEntry(target.parent_path()) || !hasOneEntry(sandbox.scratch()))
        std::abort();
    fs::remove_all(target);
    return 0;
}
