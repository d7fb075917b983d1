// Finds out what the capability table holds the way an application could: through DS_Entry alone.
#pragma once

#include "profile/field_values.h"
#include "tests/support/twain_host.h"

#include <map>
#include <string>
#include <vector>

namespace kestra::test {

using namespace kestra::twain;

// Unlike the log, this knows every custom capability.
std::string nameOf(TW_UINT16 capability);

std::vector<TW_UINT16> supportedCapabilities(TwainHost& host);

// Chooses a pixel type and a compression under which the capability can be read and written.
void makeAvailable(TwainHost& host, TW_UINT16 capability);

// Follows the source's profile.
class ProfileWatch {
public:
    explicit ProfileWatch(TwainHost& host) : m_host(host), m_values(read()) {}

    // The fields that differ from the last time, with their new values.
    FieldValues changes();

private:
    FieldValues read();

    TwainHost& m_host;
    FieldValues m_values;
};

// Gives every custom capability that should stand for a single field a new value, and tells which fields each changed.
std::map<TW_UINT16, FieldValues> changePlainCapabilities(TwainHost& host);

// The tables of docs/capabilities.md. The source must be open, and is left with other settings.
std::string capabilityReference(TwainHost& host);

} // namespace kestra::test
