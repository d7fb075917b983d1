#pragma once

#include "TW_DS/job/settings_editor.h"
#include "TW_DS/source_context.h"

namespace kestra::twain {

// Passes one of the API's control messages on to the part that it concerns. It runs on the API's threads, so it sends
// no command and waits for nothing.
void routeControlMessage(const SourceContext& source, SettingsEditor& editor, uint32_t type, uint32_t value,
                         const std::string& text);

} // namespace kestra::twain
