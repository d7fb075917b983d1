/*
 * Shows the cameras as a single directory that an application can enter, query and list. A Node is
 * either a camera or, when empty, the root. Relative paths start from m_currentDirectory, which
 * MSG_CHANGEDIRECTORY moves. The listing has a position of its own: MSG_GETFIRSTFILE starts it,
 * MSG_GETNEXTFILE advances it and MSG_GETCLOSE ends it.
 */
#include "TW_DS/triplets/dat_filesystem.h"

#include "TW_DS/text/split.h"
#include "platform/text.h"

#include <algorithm>

namespace kestra::twain {
namespace {

// Must keep the order of CAMERAS, because list() uses one index for both and cameraName() uses the
// camera's number less one.
constexpr std::array<std::string_view, CAMERAS.size()> CAMERA_NAMES{
    "camera_color_both",  "camera_color_top",    "camera_color_bottom", "camera_gray_both",     "camera_gray_top",
    "camera_gray_bottom", "camera_bitonal_both", "camera_bitonal_top",  "camera_bitonal_bottom"};

// By CameraSide.
constexpr TW_INT32 FILE_TYPES[] = {TWFY_CAMERA, TWFY_CAMERATOP, TWFY_CAMERABOTTOM};

TwainResult fillEntry(std::optional<Camera> camera, TW_FILESYSTEM& entry) {
    entry.FileType = camera ? FILE_TYPES[static_cast<int>(camera->side)] : TWFY_DIRECTORY;
    std::ranges::fill(entry.OutputName, '\0');
    platform::copyText(entry.OutputName, "/" + std::string(camera ? cameraName(*camera) : ""));
    return success();
}

// The beginning of a name will do, and finds the first camera that has it.
std::optional<Camera> cameraNamed(std::string_view name) {
    // With "camera_gray" this can stop at "camera_gray_both". An empty name would match the first
    // camera, but resolvePath() passes none.
    const auto found = std::ranges::find_if(CAMERAS, [&](Camera camera) {
        return platform::equalsIgnoringCase(cameraName(camera).substr(0, name.size()), name);
    });
    return found == CAMERAS.end() ? std::nullopt : std::optional(*found);
}

} // namespace

std::string_view cameraName(Camera camera) {
    return CAMERA_NAMES[static_cast<size_t>(camera.number() - 1)];
}

TwainResult DatFilesystem::handle(TW_UINT16 message, TW_FILESYSTEM* entry) {
    if (const Stage stage = m_state.stage(); stage < Stage::DsOpen || stage > Stage::XferReady)
        return failure(TWCC_SEQERROR);
    if (!entry)
        return failure(TWCC_BADVALUE);

    switch (message) {
    case MSG_CHANGEDIRECTORY:
    case MSG_GETINFO: {
        const auto node = resolvePath(platform::boundedText(entry->InputName));
        if (!node)
            return failure(TWCC_FILENOTFOUND);
        if (message == MSG_CHANGEDIRECTORY)
            m_currentDirectory = *node;
        return fillEntry(*node, *entry);
    }
    case MSG_GETFIRSTFILE:
        return m_listingPosition ? failure(TWCC_SEQERROR) : list(0, *entry);
    case MSG_GETNEXTFILE: {
        const TwainResult checked = checkListing(*entry);
        return checked.failed() ? checked : list(*m_listingPosition + 1, *entry);
    }
    case MSG_GETCLOSE: {
        const TwainResult checked = checkListing(*entry);
        if (!checked.failed())
            m_listingPosition.reset();
        return checked;
    }
    default:
        return failure(TWCC_BADPROTOCOL);
    }
}

// A name is looked up in the root at every level, so that one camera can be reached from another.
std::optional<DatFilesystem::Node> DatFilesystem::resolvePath(std::string_view path) const {
    Node node = path.starts_with('/') || path.starts_with('\\') ? Node() : m_currentDirectory;
    for (const std::string& piece : splitText(path, "\\/")) {
        if (piece.empty() || piece == ".")
            continue;
        // The tree has one level, so ".." leads to the root from anywhere. An empty node means the
        // root here but a failed lookup after cameraNamed(), which is why the piece is tested
        // again.
        node = piece == ".." ? Node() : cameraNamed(piece);
        if (!node && piece != "..")
            return std::nullopt;
    }
    // The outer optional is filled even for the root; an empty one means that a name was not
    // found.
    return std::optional<Node>(std::in_place, node);
}

TwainResult DatFilesystem::list(size_t position, TW_FILESYSTEM& entry) {
    // Tested before the position is stored: a step past the last camera fails and leaves the
    // listing open there until MSG_GETCLOSE.
    if (position >= CAMERAS.size())
        return failure(TWCC_FILENOTFOUND);
    m_listingPosition = position;
    // Points into a string literal, which outlives the listing. The cast only suits the field's
    // type, and nothing may be written through it.
    entry.Context = const_cast<char*>(CAMERA_NAMES[position].data());
    return fillEntry(CAMERAS[position], entry);
}

// The context is the name that the listing gave last. An application may hand back a copy of it.
TwainResult DatFilesystem::checkListing(const TW_FILESYSTEM& entry) const {
    if (!m_listingPosition)
        return failure(TWCC_SEQERROR);
    if (!entry.Context)
        return failure(TWCC_BADVALUE);
    const std::string_view name = CAMERA_NAMES[*m_listingPosition];
    // Reads no more than the name's length, so the copy needs no NUL, and characters beyond it are
    // not compared.
    const auto context = platform::boundedText({static_cast<const char*>(entry.Context), name.size()});
    return platform::equalsIgnoringCase(context, name) ? success() : failure(TWCC_BADVALUE);
}

} // namespace kestra::twain
