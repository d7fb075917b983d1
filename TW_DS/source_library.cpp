/*
 * Brings up what the library needs for its lifetime and takes it down again. The constructor reads
 * config.ini, opens the log that it describes, finds the module's own folder and starts the source
 * with both. The log comes before the folder, so that a failure there, which throws, can still be
 * logged. The destructor goes the other way and ends the source while the log is open.
 */
#include "TW_DS/source_library.h"

#include "TW_DS/daily_log.h"
#include "platform/files.h"

#include <stdexcept>

namespace kestra::twain {
namespace {

constexpr size_t MAX_PATH_SIZE = 260;

std::filesystem::path expandPath(std::string_view text, std::string_view fallback) {
    // A result of 259 characters is used, one of 260 gives way to the fallback, which is taken as
    // it stands, without expanding variables.
    const std::string expanded = platform::expandEnvironment(text);
    return platform::toPath(expanded.size() < MAX_PATH_SIZE ? expanded : fallback);
}

std::optional<Configuration> readConfiguration() {
    const auto text = platform::readFile(
        expandPath("%PROGRAMDATA%/Kestra/KestraU3/config.ini", "C:/ProgramData/Kestra/KestraU3/config.ini"));
    return text ? Configuration::parse(*text) : std::nullopt;
}

void logConfiguration(const Configuration& configuration) {
    logWarning(" Loglevel is ", configuration.level);
    if (configuration.dailyLog != 0)
        logWarning(" DailyLog is ", configuration.dailyLog);
    logWarning(" API Queue Size is ", configuration.apiqueue);
    logWarning(" Profilehandling is ", configuration.profilehandling);
    logWarning(" LastProfilehandling is ", configuration.lastprofilehandling);
    logWarning(" Local GUI is ", configuration.local);
    if (configuration.duplexEnabledControlsCameraSide)
        logWarning(" DuplexEnabledControlsCameraSide is on");
    if (configuration.convertZ14Z15)
        logWarning(" ConvertZ14Z15 is on");
    if (configuration.convertZ16)
        logWarning(" ConvertZ16 is on");
    if (configuration.xfercountsemantics != 0)
        logWarning(" xfercountsemantics is on");
    logWarning("xfermechdefaultsemantics is", configuration.xfermechdefaultsemantics);
}

void openLog(std::optional<LogFile>& log, const Configuration& configuration) {
    const auto now = platform::LocalTime::now();
    const auto file = expandPath(configuration.fileName, "C:/ProgramData/Kestra/Logfiles/KesU3.log");
    // 0 means one plain file. 7 means a daily file and the removal of old ones, while a negative
    // number gives a daily file and removes nothing.
    const int days = configuration.dailyLog;
    // The log is not open yet, so what the removal reports is held here and written once it is.
    const auto notes = days > 0 ? removeOldLogFiles(file, days, now) : std::vector<std::string>();
    if (const auto threshold = configuration.logThreshold())
        log.emplace(days == 0 ? file : dailyLogFile(file, now), *threshold);

    logWarning("Loading DLL.");
    for (const std::string& note : notes)
        logWarning(note);
    logConfiguration(configuration);
}

std::filesystem::path moduleFolder() {
    const auto file = platform::ownModulePath();
    if (!file.empty() && file.native().size() < MAX_PATH_SIZE)
        return file.parent_path();
    const char* reason =
        file.empty() ? "Could not determine module file name." : "Could not determine module file name: Path to long";
    logError(reason);
    throw std::runtime_error(reason);
}

} // namespace

SourceLibrary::SourceLibrary() {
    // Without a usable config.ini there is no log either.
    const auto configuration = readConfiguration();
    if (configuration)
        openLog(m_log, *configuration);
    m_source.emplace(configuration.value_or(Configuration()), moduleFolder());
}

SourceLibrary::~SourceLibrary() {
    // Done by hand, because the members are destroyed only after this body, and the line below is
    // to follow the source's end.
    m_source.reset();
    logWarning("unloading DLL.");
}

} // namespace kestra::twain
