// What the table's families are written with. A row gives the number, the item type, the support mask, the values, the
// default and the place where the value lives, in that order.
#pragma once

#include "TW_DS/CapabilityDef/table_builder.h"

#include <kestra/twain_custom.h>

#include <vector>

// A family is written once for all its members, and these pick a member's number by its name.
#define OF_SIDE(side, name) ((side) == FRONT_SIDE ? KESCAP_F_##name : KESCAP_R_##name)
#define OF_FILTER(index, name)                                                                                         \
    std::array{KESCAP_DROPOUT_1_##name, KESCAP_DROPOUT_2_##name, KESCAP_DROPOUT_3_##name}[index]
#define OF_COUNTER(index, name)                                                                                        \
    std::array{KESCAP_COUNTER1_##name, KESCAP_COUNTER2_##name, KESCAP_COUNTER3_##name, KESCAP_COUNTER4_##name}[index]

namespace kestra::twain {

constexpr Number BLACK = 0x000000;
constexpr Number GREEN = 0x00FF00;
constexpr Number WHITE = 0xFFFFFF;

// 0 to `last`, without the exceptions.
std::vector<Number> codesUpTo(Number last, std::initializer_list<Number> exceptions = {});

// The builder, with a short form for each of the two most common kinds of row.
class Rows : public TableBuilder {
public:
    explicit Rows(const TableBuilder& builder) : TableBuilder(builder) {}

    // An 8-bit enumeration of all the codes that the field's type has.
    template <Enumeration Code>
    void code(TW_UINT16 number, TW_UINT16 mask, Number defaultCode, Code& field) {
        enumeration(number, item::UINT8, mask, codesUpTo(static_cast<Number>(Code::LAST)), defaultCode, field);
    }

    // A range of all colours, as 0x00BBGGRR.
    void color(TW_UINT16 number, TW_UINT16 mask, Number defaultColor, MyColor& field);
};

// The families, each in the file of its name.
void addStandardImage(Rows& table);
void addStandardDevice(Rows& table);
void addStandardPrinter(Rows& table);
void addIdentity(Rows& table);
void addStreams(Rows& table);
void addBitonal(Rows& table);
void addImageSections(Rows& table);
void addColorDetection(Rows& table);
void addBlankPages(Rows& table);
void addFeeder(Rows& table);
void addButtons(Rows& table);
void addPresettings(Rows& table);
void addDropOut(Rows& table);
void addImageDeletion(Rows& table);
void addPaper(Rows& table);
void addRotationAndDeskew(Rows& table);
void addDoubleFeed(Rows& table);
void addTransport(Rows& table);
void addPatchCodes(Rows& table);
void addBarcodes(Rows& table);
void addIntegrity(Rows& table);
void addCounters(Rows& table);
void addImprinters(Rows& table);
void addBatesStamps(Rows& table);
void addInterfacing(Rows& table);

} // namespace kestra::twain
