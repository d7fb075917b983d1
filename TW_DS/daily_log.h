// One log file for each day, named like the configured file with the date behind its stem: KesU3_2023-03-03.log.
#pragma once

#include "platform/clock.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestra::twain {

std::filesystem::path dailyLogFile(const std::filesystem::path& file, const platform::LocalTime& now);

// Deletes the files of the days that ended more than `days` whole days ago. Returns a line for the log about each.
std::vector<std::string> removeOldLogFiles(const std::filesystem::path& file, int days, const platform::LocalTime& now);

} // namespace kestra::twain
