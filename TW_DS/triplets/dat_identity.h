#pragma once

#include "TW_DS/manager/dat_entrypoint.h"
#include "TW_DS/source_context.h"
#include "TW_DS/triplets/dat_capabilities.h"

namespace kestra::twain {

// Opening connects the scanner and reads what it is and how it is set. Closing disconnects it.
class DatIdentity final : public DataArgument<TW_IDENTITY> {
public:
    DatIdentity(const SourceContext& source, DatEntrypoint& manager, DatCapabilities& capabilities)
        : m_source(source), m_manager(manager), m_capabilities(capabilities) {}

    TwainResult handle(TW_UINT16 message, TW_IDENTITY* identity) override;

private:
    TwainResult openDs(const TW_IDENTITY* identity);
    TwainResult connect(const TW_IDENTITY& application);
    TwainResult readProfile();
    void disconnect();
    void releaseNotifier();

    const SourceContext& m_source;
    DatEntrypoint& m_manager;
    DatCapabilities& m_capabilities;
    platform::Module m_ownLibrary;
};

} // namespace kestra::twain
