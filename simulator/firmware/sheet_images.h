// Which images a sheet yields under a profile. A setting that is out of range counts as the factory's.
#pragma once

#include "profile/profile_data.h"
#include "simulator/firmware_control.h"
#include "simulator/pages/image_file.h"

#include <array>

namespace kestra::simulator {

// What goes into an image besides the profile and the sheet.
struct Equipment {
    std::optional<PixelSize> pageSize;
    std::array<std::vector<uint8_t>, SIDE_COUNT> iccProfiles;
    bool rightFeeder = false;
    bool upperOutput = false;
    bool rearOutput = false;
};

struct PlannedImage {
    ImageInfo_t info; // complete but for the size
    Page page;
    std::optional<FileFormat> format; // nothing for an image that is deleted, of which only `info` is sent
    decltype(Sheet::edit) edit;
};

// The images in the order of sending.
std::vector<PlannedImage> planSheet(const ProfileData& profile, const Equipment& equipment, const Sheet& sheet,
                                    uint64_t seqId);

// Makes the file, completes `info` and lets the sheet edit both. Throws when the image is too large.
std::vector<uint8_t> develop(PlannedImage& image);

// Develops images, but renders a stream of a side only when its image would look otherwise than the last one rendered
// there, other than in the drawing that the sequence id chooses. Only the firmware's thread uses it.
class ImageRepeater {
public:
    std::vector<uint8_t> develop(PlannedImage& image);
    void clear() { m_rendered.clear(); }

private:
    struct Rendered {
        Page page;
        uint32_t stream;
        FileFormat format;
        std::vector<uint8_t> file; // unedited
    };

    std::vector<Rendered> m_rendered; // one for each side and stream
};

} // namespace kestra::simulator
