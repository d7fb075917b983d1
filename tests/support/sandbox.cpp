/*
 * Gives a test a scratch folder and an emptied set of the folders that the drivers write to, and
 * clears them again at the end. Construction wipes before it creates, so leftovers of an aborted
 * run do not reach the next test. The helpers build files and installations below the scratch
 * folder, which lasts only as long as the object.
 */
#include "tests/support/sandbox.h"

#include "platform/files.h"
#include "platform/module.h"

#include <cstdlib>
#include <stdexcept>

namespace kestra::test {

namespace fs = std::filesystem;

Sandbox::Sandbox() {
#ifdef _WIN32
    // The runner sets this for a Wine prefix of its own. On a real machine we would delete somebody's profiles.
    if (!std::getenv("KESTRA_SANDBOX"))
        throw std::runtime_error("This program wipes C:\\ProgramData\\Kestra. Run it through scripts/lib/run-windows.");
#else
    // mkdtemp writes the final name over the six X in place, so it needs this writable copy.
    std::string drive = fs::temp_directory_path() / "kestra-XXXXXX";
    if (!mkdtemp(drive.data()))
        throw std::runtime_error("There is no temporary folder.");
    setenv("KESTRA_DRIVE_C", drive.c_str(), 1);
#endif
    m_scratch = platform::toPath("C:\\scratch");
    // Off Windows this also removes the folder that mkdtemp has just made; create_directories then
    // makes it again with its parents.
    wipe();
    fs::create_directories(m_scratch);
    fs::create_directories(platform::knownFolder(platform::KnownFolder::ProgramData));
}

Sandbox::~Sandbox() {
    wipe();
}

void Sandbox::wipe() const {
    // Folders that do not exist or cannot be removed are passed over, since the destructor must
    // not throw for them.
    std::error_code ignored;
#ifdef _WIN32
    using enum platform::KnownFolder;
    fs::remove_all(m_scratch, ignored);
    fs::remove_all(platform::knownFolder(ProgramData) / "Kestra", ignored);
    fs::remove_all(platform::knownFolder(Windows) / "twain_32", ignored);
    for (const auto folder : {ProgramData, LocalAppData, RoamingAppData})
        fs::remove_all(platform::knownFolder(folder) / "ISIS Drivers", ignored);
#else
    fs::remove_all(m_scratch.parent_path(), ignored);
#endif
}

fs::path Sandbox::makeFolder(std::string_view name) const {
    fs::path folder = m_scratch / platform::toPath(name);
    fs::create_directories(folder);
    return folder;
}

fs::path Sandbox::makeFile(std::string_view name, std::string_view content) const {
    fs::path file = m_scratch / platform::toPath(name);
    fs::create_directories(file.parent_path());
    if (!platform::writeFile(file, content))
        throw std::runtime_error("Cannot write " + platform::toText(file));
    return file;
}

fs::path Sandbox::install(std::initializer_list<std::string_view> libraries) const {
    // The folder is the same at each call, and copy_file throws when its target exists, so a
    // library can be installed only once per sandbox.
    fs::path folder = makeFolder("installation");
    for (const auto name : libraries)
        fs::copy_file(binaryFolder() / name, folder / name);
    return folder;
}

fs::path binaryFolder() {
    return platform::programPath().parent_path();
}

} // namespace kestra::test
