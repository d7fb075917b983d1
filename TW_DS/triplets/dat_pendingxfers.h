#pragma once

#include "TW_DS/job/job_control.h"

namespace kestra::twain {

class DatPendingxfers final : public DataArgument<TW_PENDINGXFERS> {
public:
    DatPendingxfers(const SourceContext& source, JobControl& control) : m_source(source), m_control(control) {}

    TwainResult handle(TW_UINT16 message, TW_PENDINGXFERS* pending) override;

private:
    TwainResult get(TW_PENDINGXFERS* pending);
    TwainResult endXfer(TW_PENDINGXFERS* pending);
    TW_INT16 awaitNextImage();

    const SourceContext& m_source;
    JobControl& m_control;
};

} // namespace kestra::twain
