// Disk mode: folders of object files in place of either direction of the USB link.
#pragma once

#include "transport/delivery.h"

#include <filesystem>
#include <istream>
#include <string>

namespace kestra::transport {

// As the settings file spells them; empty for a direction that stays on USB.
struct DiskFolders {
    std::string rx; // replayed in place of what the scanner sends
    std::string tx; // receives what would be sent to the scanner

    static DiskFolders read(const std::filesystem::path& settingsFile);
};

// Writes the object into a new file, named after the time. Gives the result for DataOutUsb.
uint32_t writeObjectFile(const std::string& folder, Bytes object, const CallbackLog& log);

// The object in a file of that size, or the report of what is wrong with it. Throws std::bad_alloc.
Received readObjectFile(std::istream& file, uint64_t size);

// Delivers and consumes the folder's files, as they come, until the stop.
void replayFolder(const std::string& folder, const Delivery& delivery, const CallbackLog& log,
                  const platform::StopToken& stop);

} // namespace kestra::transport
