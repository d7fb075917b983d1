// The feeder's state and settings.
#include "TW_DS/adaptors/device_adaptors.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {

// Offers the feeder's state, which is read through adaptors and cannot be set, and then its
// settings, which are stored in the profile's paper and scanner sections.
void addFeeder(Rows& table) {
    using Query = FeederLoadedAdaptor::Query;
    // One adaptor class answers this question and the next; the query it is made with decides
    // which.
    table.flag(KESCAP_FEEDERLOADED, READ_ONLY, false, table.adaptor<FeederLoadedAdaptor>(Query::Loaded));
    table.flag(KESCAP_FEEDERNEXTLOADED, READ_ONLY, false, table.adaptor<FeederLoadedAdaptor>(Query::NextLoaded));
    table.enumeration(KESCAP_FEEDERSIDE, item::UINT8, READ_ONLY, {0, 1}, 0, table.adaptor<FeederSideAdaptor>());

    ProfilePaper& paper = table.profile().paper;
    table.code(KESCAP_FEEDERMODE, CONSTRAINABLE, 0, paper.feederMode);
    table.flag(KESCAP_SEPARATION, SETTABLE, true, paper.separation);
    table.range(KESCAP_FEEDERCAPACITY, item::UINT8, SETTABLE, {15, 100}, 100, paper.feederCapacity);
    // Needs the signed type, because the offset runs from -50 to 50 around its default of 0.
    table.range(KESCAP_FEEDERHEIGHT_OFFSET, item::INT8, SETTABLE, {-50, 50}, 0, paper.feedingHeight);
    table.flag(KESCAP_INPUT_UP_AT_IDLE, SETTABLE, false, table.profile().scanner.inputHopperUpAtIdle);
    table.flag(KESCAP_SHORT_DOCUMENT, SETTABLE, false, paper.shortDocument);
}

} // namespace kestra::twain
