#pragma once

#include "TW_DS/application_state.h"
#include "TW_DS/camera.h"
#include "TW_DS/data_group.h"

#include <optional>
#include <string_view>

namespace kestra::twain {

// As in "camera_gray_top". The text is terminated, and stays for as long as the library.
std::string_view cameraName(Camera camera);

// A file system of one directory that holds the nine cameras. Changing into one addresses it in the negotiation of
// capabilities, until the application changes again: a close does not undo it.
class DatFilesystem final : public DataArgument<TW_FILESYSTEM> {
public:
    explicit DatFilesystem(const ApplicationState& state) : m_state(state) {}

    TwainResult handle(TW_UINT16 message, TW_FILESYSTEM* entry) override;

    std::optional<Camera> currentCamera() const { return m_currentDirectory; }

private:
    using Node = std::optional<Camera>; // nothing for the root

    std::optional<Node> resolvePath(std::string_view path) const;
    TwainResult list(size_t position, TW_FILESYSTEM& entry);
    TwainResult checkListing(const TW_FILESYSTEM& entry) const;

    const ApplicationState& m_state;
    Node m_currentDirectory;
    std::optional<size_t> m_listingPosition; // of the camera that an open listing gave last
};

} // namespace kestra::twain
