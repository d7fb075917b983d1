// The triplets that hand out the held image. It was converted when it arrived, so they only copy.
#pragma once

#include "TW_DS/source_context.h"

namespace kestra::twain {

// The record is the application's TW_HANDLE, which gets a packed DIB.
class DatImagenativexfer final : public DataArgument<void> {
public:
    explicit DatImagenativexfer(const SourceContext& source) : m_source(source) {}

    TwainResult handle(TW_UINT16 message, void* handle) override;

private:
    const SourceContext& m_source;
};

// Serves DAT_IMAGEMEMXFER with TWSX_MEMORY, and DAT_IMAGEMEMFILEXFER with TWSX_MEMFILE.
class DatImagememxfer final : public DataArgument<TW_IMAGEMEMXFER> {
public:
    DatImagememxfer(const SourceContext& source, TW_UINT16 mechanism) : m_source(source), m_mechanism(mechanism) {}

    TwainResult handle(TW_UINT16 message, TW_IMAGEMEMXFER* transfer) override;

private:
    TwainResult fillBuffer(HeldImage& image, TW_IMAGEMEMXFER& transfer);

    const SourceContext& m_source;
    const TW_UINT16 m_mechanism;
};

// Always refuses, because ICAP_XFERMECH does not offer TWSX_FILE.
class DatImagefilexfer final : public DataArgument<void> {
public:
    explicit DatImagefilexfer(const ApplicationState& state) : m_state(state) {}

    TwainResult handle(TW_UINT16 message, void* data) override;

private:
    const ApplicationState& m_state;
};

class DatSetupmemxfer final : public DataArgument<TW_SETUPMEMXFER> {
public:
    explicit DatSetupmemxfer(const TransferSlot& slot) : m_slot(slot) {}

    TwainResult handle(TW_UINT16 message, TW_SETUPMEMXFER* setup) override;

private:
    const TransferSlot& m_slot;
};

} // namespace kestra::twain
