#pragma once

#include "TW_DS/data_source.h"
#include "TW_DS/log.h"

#include <optional>

namespace kestra::twain {

// All that lives from the first triplet until the library is unloaded.
class SourceLibrary {
public:
    // Reads config.ini, opens the log and starts the source. That loads other libraries, so it cannot be done while
    // this one is being loaded. Throws when the source cannot start.
    SourceLibrary();
    ~SourceLibrary();

    DataSource& source() { return *m_source; }

private:
    std::optional<LogFile> m_log;
    std::optional<DataSource> m_source;
};

} // namespace kestra::twain
