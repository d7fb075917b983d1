#include "TW_DS/adaptors/device_adaptors.h"

#include "TW_DS/configuration.h"

namespace kestra::twain {

namespace {

constexpr Number ALL_IMAGES = -1;
constexpr Number UNTIL_FEEDER_IS_EMPTY = 0;

constexpr size_t DATE_LENGTH = 8; // YYYYMMDD
constexpr size_t TIME_LENGTH = 9; // HHMMSSmmm

} // namespace

TwainResult FeederLoadedAdaptor::get(Number& value) {
    if (m_query == Query::LoadedOrWaiting && profile().interfacing.ifWait > 0)
        value = true;
    else if (m_query == Query::NextLoaded)
        value = scanner().GetFeederNextLoaded() != 0;
    else
        value = scanner().GetFeederLoaded() != 0;
    return success();
}

TwainResult FeederSideAdaptor::get(Number& value) {
    value = scanner().GetFeederSide();
    return success();
}

TwainResult OfflineAdaptor::get(Number& value) {
    value = scanner().GetScannerState() != KES_STATE_OFFLINE;
    return success();
}

TwainResult XferCountAdaptor::validate(Number& value) {
    return value == ALL_IMAGES || value > 0 ? success() : BAD_VALUE;
}

void XferCountAdaptor::changed(const Number& value) {
    if (host().stage() < Stage::DsOpen)
        return;
    Number sheets = UNTIL_FEEDER_IS_EMPTY;
    if (value != ALL_IMAGES)
        sheets = configuration().xfercountsemantics != 0 ? profiles().countSheetsFor(value) : value;
    scanner().SetNumberOfSheets(static_cast<uint32_t>(sheets));
}

void SheetCountAdaptor::changed(const Number& value) {
    if (host().stage() >= Stage::DsOpen)
        scanner().SetNumberOfSheets(static_cast<uint32_t>(value));
}

void AutoscanAdaptor::changed(const Number& value) {
    if (value != 0 && host().stage() >= Stage::DsEnabled)
        scanner().ScanStart();
}

TwainResult DeviceDateAdaptor::get(std::string& value) {
    if (host().stage() != Stage::Xferring)
        return success();
    const auto [date, time] = host().imageTime();
    if (date.size() != DATE_LENGTH || time.size() != TIME_LENGTH)
        return OPERATION_ERROR;
    value = date.substr(0, 4) + '/' + date.substr(4, 2) + '/' + date.substr(6) + ' ' + time.substr(0, 2) + ':' +
            time.substr(2, 2) + ':' + time.substr(4, 2) + '.' + time.substr(6);
    return success();
}

TwainResult ScannerNameAdaptor::get(std::string& value) {
    value = profiles().serviceParam().name + ' ' + profiles().versionConfig().model;
    return success();
}

TwainResult ScannerVersionAdaptor::get(std::string& value) {
    value = scanner().GetScannerVersion();
    return value.empty() ? OPERATION_ERROR : success();
}

TwainResult ApiVersionAdaptor::get(std::string& value) {
    value = scanner().GetApiVersion();
    return value.empty() ? OPERATION_ERROR : success();
}

TwainResult ScannerSerialNumberAdaptor::get(std::string& value) {
    value = profiles().versionConfig().serialNumber;
    return success();
}

} // namespace kestra::twain
