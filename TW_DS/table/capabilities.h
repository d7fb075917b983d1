#pragma once

namespace kestra::twain {

class TableBuilder;

// Adds every capability that the data source offers. docs/capabilities.md lists them.
//
// Some capabilities share a field of the profile. All are reset by ascending number, so a custom capability's default
// wins over a standard one's.
void addCapabilities(TableBuilder& builder);

} // namespace kestra::twain
