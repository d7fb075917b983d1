#pragma once

#include "TW_DS/log.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestra::twain {

// The data source's keys of config.ini, under their own names. docs/twain.md explains them.
struct Configuration {
    // [Logging]
    std::string level = "error";
    int apilevel = 0;
    int usblevel = 0;
    std::string fileName = "%PROGRAMDATA%/Kestra/Logfiles/KesU3.log";
    int dailyLog = 0; // 0: one file; negative: one a day; positive: one a day, kept for that many days

    // [General]
    int apiqueue = 8;

    // [Compatibility]
    int profilehandling = 0;
    int lastprofilehandling = 0;
    bool duplexEnabledControlsCameraSide = false;
    bool convertZ14Z15 = false;
    bool convertZ16 = false;
    int xfercountsemantics = 0;       // not 0: CAP_XFERCOUNT counts images rather than sheets
    int xfermechdefaultsemantics = 0; // not 0: memory transfer is the default

    // [GUI]
    std::string local = "off";

    // The settings are edited on this machine rather than at the scanner.
    bool localGui() const { return local == "on"; }

    // Nothing when there is to be no log file.
    std::optional<Severity> logThreshold() const;

    // Nothing for a text that is not INI or holds no entries.
    static std::optional<Configuration> parse(std::string_view text);
};

} // namespace kestra::twain
