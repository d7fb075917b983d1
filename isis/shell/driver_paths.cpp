#include "isis/shell/driver_paths.h"

#include "isis/common/driver_init_block.h"
#include "isis/common/driver_text.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/text.h"

#include <optional>

namespace kestra::isis {
namespace {

using platform::IniFile;
using platform::KnownFolder;
using platform::toPath;
using platform::toText;

constexpr size_t MAX_PATH_LENGTH = PATH_SIZE - 1;
constexpr const char* SETSCAN_INI = "setscan.ini";

std::string asFolder(const std::string& path) {
    return path.empty() || path.ends_with('\\') ? path : path + '\\';
}

// Empty when the system does not know the folder.
std::string below(KnownFolder folder, const char* subfolder) {
    const std::string parent = asFolder(toText(platform::knownFolder(folder)));
    return parent.empty() ? parent : parent + subfolder;
}

bool isUsable(const std::string& folder) {
    return !folder.empty() && platform::isReadWrite(toPath(folder));
}

std::optional<std::string> prepareCommonFolder(const char* subfolder) {
    const std::string folder = below(KnownFolder::ProgramData, subfolder);
    std::error_code ignored;
    std::filesystem::create_directories(toPath(folder), ignored);
    return isUsable(folder) ? std::optional(folder) : std::nullopt;
}

struct HomeFolders {
    std::string ini;
    std::string log;
};

HomeFolders homeFolders(const std::string& driverFolder, const std::string& driverName) {
    const IniFile redirect(toPath(driverFolder + driverName + ".$$$"));
    const std::string redirected = asFolder(redirect.text(driverName, "IniPath", {}, MAX_PATH_LENGTH));
    if (isUsable(redirected))
        return {redirected, redirected};
    if (const auto common = prepareCommonFolder("Kestra\\KesIsis\\"))
        return {*common, prepareCommonFolder("Kestra\\Logfiles\\").value_or(*common)};
    return {driverFolder, driverFolder};
}

std::optional<std::string> findSetscanFolder() {
    for (const auto parent : {KnownFolder::LocalAppData, KnownFolder::RoamingAppData, KnownFolder::ProgramData}) {
        const std::string folder = below(parent, "ISIS Drivers\\");
        if (!folder.empty() && platform::isReadWrite(toPath(folder + SETSCAN_INI)))
            return folder;
    }
    return std::nullopt;
}

std::string folderSetting(const IniFile& ini, const char* key, const std::string& fallback) {
    const std::string value = ini.text("PATH", key, {}, MAX_PATH_LENGTH);
    std::string folder = value.empty() ? fallback : asFolder(value);
    ini.write("PATH", key, folder);
    return folder;
}

std::string logFileSetting(const IniFile& ini, const DriverPaths& paths, const platform::LocalTime& today) {
    constexpr const char* KEY = "Logfilename";
    std::string name = ini.text("DEBUG", KEY, paths.driverName + "_%D.log", MAX_PATH_LENGTH);
    ini.write("DEBUG", KEY, name);
    if (name.empty() || name.starts_with('.'))
        return {};

    for (const std::string_view mark : {"%d", "%D"}) {
        if (const size_t at = name.find(mark); at != name.npos) {
            name.replace(at, mark.size(), platform::formatText("%02d%02d%04d", today.day, today.month, today.year));
            break;
        }
    }
    return hasDriveAndFolder(name) ? name : paths.logFolder + name;
}

} // namespace

DriverPaths SetupPaths(const std::filesystem::path& driverFile, const std::filesystem::path& hostFile,
                       const platform::LocalTime& today) {
    DriverPaths paths{toText(driverFile), toText(hostFile), toText(driverFile.stem()), toText(hostFile.stem())};
    const std::string driverFolder = asFolder(toText(driverFile.parent_path()));
    const HomeFolders home = homeFolders(driverFolder, paths.driverName);
    paths.iniFile = home.ini + paths.driverName + ".ini";

    const IniFile ini(toPath(paths.iniFile));
    paths.libraryFolders = {folderSetting(ini, "LibPath", home.ini), driverFolder,
                            below(KnownFolder::Windows, "twain_32\\Kestra\\")};
    paths.logFolder = folderSetting(ini, "LogPath", home.log);
    paths.setscanIniFile = folderSetting(ini, "SetScanIniPath", findSetscanFolder().value_or(home.ini)) + SETSCAN_INI;
    paths.logFile = logFileSetting(ini, paths, today);
    return paths;
}

} // namespace kestra::isis
