// The events on which the scanner deletes images.
#include "TW_DS/table/rows.h"

namespace kestra::twain {

void addImageDeletion(Rows& table) {
    ProfileDeleteImage& events = table.profile().deleteImage;

    table.code(KESCAP_DELETE_IMAGE_CURR_AT, SETTABLE, 0, events.current);
    table.code(KESCAP_DELETE_IMAGE_NEXT_AT, SETTABLE, 0, events.next);
    table.code(KESCAP_DELETE_IMAGE_START_AT, SETTABLE, 0, events.on);
    table.code(KESCAP_DELETE_IMAGE_STOP_AT, SETTABLE, 0, events.off);
}

} // namespace kestra::twain
