#pragma once

#include "TW_DS/source_context.h"

namespace kestra::twain {

// Saves and restores all settings at once, as our profile's text or as the name of the stored profile in force.
class DatCustomdsdata final : public DataArgument<TW_CUSTOMDSDATA> {
public:
    explicit DatCustomdsdata(const SourceContext& source) : m_source(source) {}

    TwainResult handle(TW_UINT16 message, TW_CUSTOMDSDATA* data) override;

private:
    TwainResult get(TW_CUSTOMDSDATA* data);
    TwainResult set(const TW_CUSTOMDSDATA* data);
    TwainResult restoreProfile(const std::string& text);
    TwainResult restoreName(const std::string& name);

    const SourceContext& m_source;
};

} // namespace kestra::twain
