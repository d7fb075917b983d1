// The triplets that are answered in a few lines. None of them is refused in any stage.
#pragma once

#include "TW_DS/source_context.h"

#include <atomic>

namespace kestra::twain {

// The source has no window of its own, and so never claims one of the application's messages.
class DatEvent final : public DataArgument<TW_EVENT> {
public:
    TwainResult handle(TW_UINT16 message, TW_EVENT* event) override;
};

class DatStatus final : public DataArgument<TW_STATUS> {
public:
    TwainResult handle(TW_UINT16 message, TW_STATUS* status) override;

    // Of every triplet, this one included.
    void setLastCondition(TW_UINT16 condition) { m_lastCondition = condition; }

private:
    std::atomic<TW_UINT16> m_lastCondition = TWCC_OPERATIONERROR;
};

class DatXfergroup final : public DataArgument<void> {
public:
    TwainResult handle(TW_UINT16 message, void* group) override;
};

class DatMetrics final : public DataArgument<TW_METRICS> {
public:
    explicit DatMetrics(const TransferSlot& slot) : m_slot(slot) {}

    TwainResult handle(TW_UINT16 message, TW_METRICS* metrics) override;

private:
    const TransferSlot& m_slot;
};

// Only remembers what it is told: the source offers no file transfer.
class DatSetupfilexfer final : public DataArgument<TW_SETUPFILEXFER> {
public:
    TwainResult handle(TW_UINT16 message, TW_SETUPFILEXFER* setup) override;

private:
    static constexpr TW_SETUPFILEXFER DEFAULT{"C:\\temp\\image.bmp", TWFF_BMP, -1};

    TW_SETUPFILEXFER m_setup = DEFAULT;
};

// Each message of KESDAT_FEEDER and of KESDAT_OUTPUT moves one of the scanner's trays.
class DatTrays final : public DataArgument<void> {
public:
    DatTrays(KestraScannerInterface& scanner, TW_UINT16 type) : m_scanner(scanner), m_type(type) {}

    TwainResult handle(TW_UINT16 message, void*) override;

private:
    KestraScannerInterface& m_scanner;
    const TW_UINT16 m_type;
};

} // namespace kestra::twain
