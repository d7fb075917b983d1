/*
 * Works out where the companion libraries and the profile folder lie, and reads two optional paths
 * from config.ini.
 */
#include "api/library_paths.h"

#include "platform/files.h"
#include "platform/ini_file.h"

namespace kestra::api {
namespace {

constexpr std::string_view CONFIG_FILE = "C:/ProgramData/Kestra/KestraU3/config.ini";
constexpr std::string_view PROFILE_FOLDER = R"(C:\\ProgramData\Kestra\KestraU3)";
constexpr size_t MAX_PATH_LENGTH = 259;

// A missing key and a path that cannot be both read and written give the same empty path, which
// leaves the feature off: with no override file, for instance, ProfileExchange sends the
// application's own text.
std::filesystem::path usablePath(const platform::IniFile& config, std::string_view section, std::string_view key) {
    auto path = platform::toPath(config.text(section, key, {}, MAX_PATH_LENGTH));
    return platform::isReadWrite(path) ? path : std::filesystem::path();
}

} // namespace

LibraryPaths LibraryPaths::read(const std::filesystem::path& libraryFolder) {
    const platform::IniFile config(platform::toPath(CONFIG_FILE));
    return {
        .transportLibrary = libraryFolder / "KesUsb.dll",
        .uiLibrary = libraryFolder / UI_LIBRARY_NAME,
        .profileFolder = platform::toPath(PROFILE_FOLDER),
        .imageStorage = usablePath(config, "Logging", "ImageStorage"),
        .overrideProfile = usablePath(config, "Compatibility", "OverrideRemoteProfile"),
    };
}

} // namespace kestra::api
