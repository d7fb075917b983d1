#pragma once

#include "TW_DS/CapabilityDef/base_adaptor.h"
#include "TW_DS/CapabilityDef/capability_context.h"
#include "TW_DS/scanner/source_profile.h"

namespace kestra::twain {

// The base of the adaptors that need more than a record of the profile. `Base` is a BaseAdaptor or ArrayAdaptor.
template <class Base>
class ContextAdaptor : public Base {
public:
    explicit ContextAdaptor(const CapabilityContext& context) : m_context(context) {}

protected:
    const Configuration& configuration() const { return m_context.configuration; }
    KestraScannerInterface& scanner() const { return m_context.scanner; }
    SourceProfile& profiles() const { return m_context.profiles; }
    ProfileData& profile() const { return m_context.profiles.profile(); }
    CapabilityHost& host() const { return m_context.host; }
    CapabilityTable& table() const { return m_context.table; }
    CameraManager& cameras() const { return m_context.cameras; }

private:
    const CapabilityContext& m_context;
};

using NumberAdaptor = ContextAdaptor<BaseAdaptor<Number>>;
using FloatAdaptor = ContextAdaptor<BaseAdaptor<float>>;
using TextAdaptor = ContextAdaptor<BaseAdaptor<std::string>>;
using ListAdaptor = ContextAdaptor<ArrayAdaptor>;

} // namespace kestra::twain
