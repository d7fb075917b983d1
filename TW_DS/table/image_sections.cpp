// The rectangle that is cut out of each stream's image.
#include "TW_DS/table/rows.h"

namespace kestra::twain {
namespace {

// Carries the five capability numbers of one section to addSection, which ties them to a stream.
// addImageSections does this for the colour, gray and bitonal stream of each side, so six sections
// share the same ranges and defaults.
struct SectionNumbers {
    TW_UINT16 enable, left, top, width, height;
};

// Takes any stream type that has these five fields by name, so the three stream types need no
// common base.
void addSection(Rows& table, auto& stream, SectionNumbers numbers) {
    table.flag(numbers.enable, SETTABLE, false, stream.enableSnipping);
    table.range(numbers.left, item::UINT32, SETTABLE, {0, MAX_LENGTH}, 0, stream.imageSectionLeft);
    table.range(numbers.top, item::UINT32, SETTABLE, {0, MAX_LENGTH}, 0, stream.imageSectionTop);
    // Width and height start at 1, so a section cannot be empty, and default to 1000.
    table.range(numbers.width, item::UINT32, SETTABLE, {1, MAX_LENGTH}, 1000, stream.imageSectionWidth);
    table.range(numbers.height, item::UINT32, SETTABLE, {1, MAX_LENGTH}, 1000, stream.imageSectionHeight);
}

} // namespace

void addImageSections(Rows& table) {
    for (const size_t side : {FRONT_SIDE, BACK_SIDE}) {
        ProfileSide& streams = table.profile().sides[side];
        // The numbers are matched by position and share one type, so left and top in the wrong
        // order would compile and set each other's field.
        addSection(table, streams.color,
                   {OF_SIDE(side, C_IS_ENABLE), OF_SIDE(side, C_IS_LEFT), OF_SIDE(side, C_IS_TOP),
                    OF_SIDE(side, C_IS_WIDTH), OF_SIDE(side, C_IS_HEIGHT)});
        addSection(table, streams.gray,
                   {OF_SIDE(side, G_IS_ENABLE), OF_SIDE(side, G_IS_LEFT), OF_SIDE(side, G_IS_TOP),
                    OF_SIDE(side, G_IS_WIDTH), OF_SIDE(side, G_IS_HEIGHT)});
        addSection(table, streams.bitonal,
                   {OF_SIDE(side, B_IS_ENABLE), OF_SIDE(side, B_IS_LEFT), OF_SIDE(side, B_IS_TOP),
                    OF_SIDE(side, B_IS_WIDTH), OF_SIDE(side, B_IS_HEIGHT)});
    }
}

} // namespace kestra::twain
