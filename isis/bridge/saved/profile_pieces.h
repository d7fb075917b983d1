// A value in a settings file is limited in length, so a profile text is saved in numbered pieces.
#pragma once

#include "isis/bridge/saved/settings_storage.h"

#include <string_view>
#include <vector>

namespace kestra::isis {

// Cuts behind the end of a record where it can, or else of a field, so that a saved profile stays readable.
std::vector<std::string_view> splitProfileText(std::string_view text);

// Both tell whether everything was written. The second keeps the pieces of an earlier save from being restored.
bool writeProfilePieces(const SettingsStorage& storage, std::string_view text);
bool forgetProfilePieces(const SettingsStorage& storage);

// Nothing unless there are pieces that add up to the size that was saved with them.
std::optional<std::string> ReadProfilePieces(const SettingsStorage& storage, const BridgeLog& log);

} // namespace kestra::isis
