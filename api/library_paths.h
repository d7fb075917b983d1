#pragma once

#include <filesystem>
#include <string_view>

namespace kestra::api {

constexpr std::string_view UI_LIBRARY_NAME = "KesUI.dll";

// Where the library finds its companions and its files. Read once, when it is loaded.
struct LibraryPaths {
    std::filesystem::path transportLibrary;
    std::filesystem::path uiLibrary;
    std::filesystem::path profileFolder;

    // From config.ini; empty when not set or not both readable and writable.
    std::filesystem::path imageStorage;
    std::filesystem::path overrideProfile;

    static LibraryPaths read(const std::filesystem::path& libraryFolder);
};

} // namespace kestra::api
