// The shell owns what belongs to the installation, and passes the host's messages on to the bridge.
//
//   constructed --start--> running --PIX_DRV_EDRIVER of the last use--> ended
//        `-------start fails-------------------------------------------^
//
// Once ended, it answers every message with -ISIS_NO_SYSTEM_DRIVER. The host calls from one thread at a time, but may
// call again from inside a message: through its descriptor, its yield procedure or a window procedure. So the bridge is
// freed only when the outermost call returns. The only lock is the log's.
#pragma once

#include "isis/common/driver_init_block.h"
#include "isis/shell/driver_ini.h"
#include "isis/shell/driver_log.h"
#include "isis/shell/driver_paths.h"
#include "isis/shell/tracer.h"
#include "platform/module.h"

#include <array>
#include <string>

namespace kestra::isis {

class Shell {
public:
    // Finds the folders, reads the settings and opens the log. `services` has only its functions filled in, which the
    // caller routes to this object.
    explicit Shell(const DriverInitBlock& services);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Binds the bridge and loads the texts. Answers 0, or minus an error number.
    Status start();

    Status handle(NextDriverEntry* descriptor, uint32_t message, Param p1, Param p2);

    // ---- For the services ----

    const DriverPaths& paths() const { return m_paths; }
    const DriverIni& ini() const { return m_ini; }
    DriverLog& log() { return m_log; }
    Tracer& tracer() { return m_tracer; }
    const char* messageName(uint32_t message);
    const char* messageTrace(const AnsweredCall& call);
    std::string ErrorText(int16_t error) const;

private:
    struct Bridge {
        platform::Module library;
        decltype(&KesZ31_ImageProcessing) process = nullptr;
        decltype(&KesZ31_DeInit) deInit = nullptr;
        decltype(&KesZ31_Init) init = nullptr;
    };

    bool BindKesScn();
    void UnbindKesScn();
    bool loadTexts();
    Status ConfigureDialog(void* ownerWindow) const;

    const DriverPaths m_paths;
    const DriverIni m_ini;
    DriverInitBlock m_block;
    std::array<char, PATH_SIZE> m_driverName{};
    DriverLog m_log;
    Tracer m_tracer;
    std::string m_messageName;
    std::string m_messageTrace;

    platform::Module m_languageModule;
    Bridge m_bridge;
    bool m_running = false;
    int m_callsUnderWay = 0;
};

} // namespace kestra::isis
