#include "isis/shell/shell.h"

#include "isis/common/settings.h"
#include "isis/shell/configure_dialog.h"
#include "isis/shell/library_search.h"
#include "isis/shell/texts.h"
#include "isis/shell/trace_names.h"
#include "platform/resources.h"

namespace kestra::isis {
namespace {

constexpr size_t RULE_LENGTH = 65;

// Counts one more for as long as it lives.
class Counted {
public:
    explicit Counted(int& count) : m_count(++count) {}
    ~Counted() { --m_count; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

private:
    int& m_count;
};

} // namespace

Shell::Shell(const DriverInitBlock& services)
    : m_paths(SetupPaths(platform::ownModulePath(), platform::programPath(), platform::LocalTime::now())),
      m_ini(m_paths), m_block(services), m_log(LogSettings::read(m_ini.file()), m_paths), m_tracer(m_log) {
    int32_t language = 0;
    m_ini.IniInt("Language", language, IniMode::Read);
    m_ini.markOverrideSection();
    platform::copyText(m_driverName, m_paths.driverName);

    m_block.languageId = static_cast<uint32_t>(language);
    m_block.logFlags = m_log.settings().flags;
    m_block.iniSection = m_paths.driverName.c_str();
    m_block.logFolder = m_paths.logFolder.c_str();
    m_block.driverName = m_driverName.data();
    m_block.setscanIniPath = m_paths.setscanIniFile.c_str();
    m_block.driverIniPath = m_paths.iniFile.c_str();
    m_block.languageModule = platform::ownModuleHandle();
    m_block.apiLogLevel = m_log.settings().apiLevel;
    m_block.usbLogLevel = m_log.settings().usbLevel;
}

// The host may free the shell without having ended its use. The bridge's threads must not outlive the log.
Shell::~Shell() {
    if (m_bridge.library)
        UnbindKesScn();
}

Status Shell::start() {
    const bool bound = BindKesScn();
    if (!bound || !loadTexts()) {
        UnbindKesScn();
        return Status::plainError(bound ? ISIS_BAD_HANDLE : ISIS_NO_SYSTEM_DRIVER);
    }
    m_running = true;
    m_log.LogPrintf("%s\r\n", std::string(RULE_LENGTH, '+').c_str());
    return Status();
}

Status Shell::handle(NextDriverEntry* descriptor, uint32_t message, Param p1, Param p2) {
    if (!m_running)
        return Status::plainError(ISIS_NO_SYSTEM_DRIVER);

    const Counted call(m_callsUnderWay);
    m_tracer.enter(message);
    const Status result = lowHalf(message) == PIX_DRV_CONFIGURE
                              ? ConfigureDialog(pointerOf<void>(p1))
                              : Status::fromWord(m_bridge.process(descriptor, message, p1, p2));
    m_tracer.TraceMessage({message, p1, p2, result});

    const bool lastUseEnded = lowHalf(message) == PIX_DRV_EDRIVER && result == LAST_USE_ENDED;
    if (lastUseEnded)
        m_running = false;
    if (!m_running && m_callsUnderWay == 1)
        UnbindKesScn();
    return lastUseEnded ? Status() : result;
}

const char* Shell::messageName(uint32_t message) {
    m_messageName = MessageName(message, m_log.settings().messageFilter);
    return m_messageName.c_str();
}

const char* Shell::messageTrace(const AnsweredCall& call) {
    m_messageTrace = MessageTrace(call, m_log.settings().messageFilter);
    return m_messageTrace.c_str();
}

std::string Shell::ErrorText(int16_t error) const {
    return ErrorTextFrom(m_block.languageModule, error);
}

bool Shell::BindKesScn() {
    auto& [library, process, deInit, init] = m_bridge;
    library = LoadLibrarySearch(m_paths, m_log, "KesScn.dll", Need::Required);
    return library.bind(process, "KesZ31_ImageProcessing") && library.bind(deInit, "KesZ31_DeInit") &&
           library.bind(init, "KesZ31_Init") && init(&m_block) != 0;
}

void Shell::UnbindKesScn() {
    m_running = false;
    if (m_bridge.deInit)
        m_bridge.deInit();
    m_bridge = {};
    m_log.WriteExitLine(m_block.counters);
    m_block.languageModule = platform::ownModuleHandle();
    m_languageModule = {};
}

bool Shell::loadTexts() {
    if (m_block.languageId == 0)
        m_block.languageId = hostLanguage();
    auto module = LoadLanguageModule(m_paths, m_log, m_block.languageId, versionTextOf(m_bridge.library.handle()));
    if (module && *module) {
        m_languageModule = std::move(*module);
        m_block.languageModule = m_languageModule.handle();
    }
    return module.has_value();
}

Status Shell::ConfigureDialog(void* ownerWindow) const {
    const int32_t stored = readDefaultPageSize(m_block);
    const int32_t current = stored >= 0 && stored < PAGE_SIZE_COUNT ? stored : PAGE_SIZE_A4;
    if (const auto picked = askForPageSize(m_block, ownerWindow, current))
        writeDefaultPageSize(m_block, *picked);
    return Status();
}

} // namespace kestra::isis
