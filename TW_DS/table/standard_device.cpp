// The standard capabilities of the device and of its use by the application.
#include "TW_DS/CapabilityDef/cap_device_events.h"
#include "TW_DS/CapabilityDef/supported_lists.h"
#include "TW_DS/adaptors/detector_adaptors.h"
#include "TW_DS/adaptors/device_adaptors.h"
#include "TW_DS/configuration.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {
namespace {

// How many images and sheets are transferred, and by which mechanism. The two values that depend
// on the configuration are read first, while the table is being built.
void addTransfers(Rows& table) {
    // The setting changes the default alone: the row below permits the same three mechanisms in
    // both cases.
    const Number mechanism = table.configuration().xfermechdefaultsemantics ? TWSX_MEMORY : TWSX_NATIVE;
    const Number queueSize = static_cast<TW_UINT32>(table.configuration().apiqueue);

    // In TWAIN a count of -1 means that the application takes as many images as there are, which
    // is why the item type is signed.
    table.oneValue(CAP_XFERCOUNT, item::INT16, SETTABLE, -1, table.adaptor<XferCountAdaptor>());
    table.range(CAP_SHEETCOUNT, item::UINT32, CONSTRAINABLE, {0, UINT32_MAX}, 0, table.adaptor<SheetCountAdaptor>());
    table.enumeration(ICAP_XFERMECH, item::UINT16, SETTABLE, {TWSX_NATIVE, TWSX_MEMORY, TWSX_MEMFILE}, mechanism);
    table.enumeration(CAP_AUTOSCAN, item::STRICT_BOOL, SETTABLE, {false, true}, true, table.adaptor<AutoscanAdaptor>());
    // The queue size is both the default and the one value given to the adaptor, so the two have
    // to come from the same constant.
    table.oneValue(CAP_MAXBATCHBUFFERS, item::UINT32, SETTABLE, queueSize,
                   table.adaptor<SingleValueAdaptor>(queueSize));
    table.oneValue(CAP_TIMEDATE, item::STR32, READ_ONLY, "", table.adaptor<DeviceDateAdaptor>());
}

void addDevice(Rows& table) {
    // The false is merely the default of the row. The value that is read comes through the
    // adaptor.
    table.enumeration(CAP_DEVICEONLINE, item::STRICT_BOOL, READ_ONLY, {false, true}, false,
                      table.adaptor<OfflineAdaptor>());
    table.special<CapDeviceEvents>();
    table.oneValue(CAP_DUPLEX, item::UINT16, READ_ONLY, TWDX_1PASSDUPLEX);
    // The list holds true alone, as in the next two rows, so switching the feeder off is not among
    // the choices.
    table.enumeration(CAP_FEEDERENABLED, item::STRICT_BOOL, SETTABLE, {true}, true);
    table.enumeration(CAP_AUTOFEED, item::STRICT_BOOL, SETTABLE, {true}, true);
    table.enumeration(CAP_PAPERDETECTABLE, item::STRICT_BOOL, READ_ONLY, {true}, true);
    table.flag(CAP_FEEDERLOADED, READ_ONLY, false,
               table.adaptor<FeederLoadedAdaptor>(FeederLoadedAdaptor::Query::LoadedOrWaiting));
    // A one-value row has no list, so the permitted value goes to the adaptor and must match the
    // default.
    table.oneValue(CAP_FEEDERORDER, item::UINT16, SETTABLE, TWFO_FIRSTPAGEFIRST,
                   table.adaptor<SingleValueAdaptor>(TWFO_FIRSTPAGEFIRST));
    table.array(CAP_DOUBLEFEEDDETECTION, SETTABLE, {TWDF_ULTRASONIC}, {TWDF_ULTRASONIC},
                table.adaptor<DfDetectionAdaptor>());
    // Three responses may be combined in the list, and by default it holds TWDP_STOPANDWAIT alone.
    table.array(CAP_DOUBLEFEEDDETECTIONRESPONSE, SETTABLE, {TWDP_STOP, TWDP_STOPANDWAIT, TWDP_DONOTIMPRINT},
                {TWDP_STOPANDWAIT}, table.adaptor<DfResponseAdaptor>());
}

// What the source tells about itself. Apart from the two special rows, these rows name no adaptor
// or field, so no part of the profile follows them.
void addSource(Rows& table) {
    table.special<CapSupportedCaps>();
    table.special<CapSupportedDats>();
    table.enumeration(CAP_CUSTOMDSDATA, item::STRICT_BOOL, READ_ONLY, {true}, true);
    table.enumeration(CAP_UICONTROLLABLE, item::STRICT_BOOL, READ_ONLY, {false, true}, true);
    table.enumeration(CAP_ENABLEDSUIONLY, item::STRICT_BOOL, READ_ONLY, {true}, true);
    table.enumeration(CAP_INDICATORS, item::STRICT_BOOL, CONSTRAINABLE, {false, true}, true);
    table.enumeration(CAP_LANGUAGE, item::UINT16, SETTABLE, {TWLG_ENGLISH}, TWLG_ENGLISH);
    // Inches are the one unit on offer, so sizes and resolutions elsewhere in the table can be
    // written in inches without conversion.
    table.enumeration(ICAP_UNITS, item::UINT16, SETTABLE, {TWUN_INCHES}, TWUN_INCHES);
    table.oneValue(CAP_AUTHOR, item::STR128, CONSTRAINABLE, "");
}

} // namespace

void addStandardDevice(Rows& table) {
    addTransfers(table);
    addDevice(table);
    addSource(table);
}

} // namespace kestra::twain
