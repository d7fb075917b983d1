// Which streams each side delivers, and at which resolution.
#include "TW_DS/adaptors/camera_adaptors.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {

void addStreams(Rows& table) {
    constexpr Number COLOR_ONLY = 1;

    // A reset makes the stream follow the scan resolution, whatever the default says.
    const auto resolution = [&](TW_UINT16 number, EnumStreamResolution& field) {
        table.enumeration(number, item::UINT16, SETTABLE, {150, 200, 300, 400, 600, 75, 100, 240}, 200,
                          table.adaptor<ResolutionStreamAdaptor>(field));
    };

    for (const size_t side : {FRONT_SIDE, BACK_SIDE}) {
        ProfileSide& streams = table.profile().sides[side];
        table.oneValue(OF_SIDE(side, ENABLE), item::UINT8, SETTABLE, COLOR_ONLY, table.adaptor<SideAdaptor>(side));
        resolution(OF_SIDE(side, C_RESOLUTION), streams.color.resolution);
        resolution(OF_SIDE(side, G_RESOLUTION), streams.gray.resolution);
        resolution(OF_SIDE(side, B_RESOLUTION), streams.bitonal.resolution);
    }
}

} // namespace kestra::twain
