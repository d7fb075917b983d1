#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace kestra::test {

// A machine on which nothing of Kestra's has run yet: "C:/ProgramData/Kestra" does not exist, and there is an empty
// scratch folder. Create it before loading a library, and have only one at a time.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::filesystem::path& scratch() const { return m_scratch; }

    // Creates the folder, and returns it. `name` is relative to the scratch folder or begins with "C:".
    std::filesystem::path makeFolder(std::string_view name) const;

    // Creates the file and its folder, and returns it. `name` is as for makeFolder.
    std::filesystem::path makeFile(std::string_view name, std::string_view content) const;

    // Copies built libraries into a folder of their own, for tests about what lies beside a library. Returns it.
    std::filesystem::path install(std::initializer_list<std::string_view> libraries) const;

private:
    void wipe() const;

    std::filesystem::path m_scratch;
};

// The folder with the built libraries and the simulated scanner.
std::filesystem::path binaryFolder();

} // namespace kestra::test
