// The schema is the number in front of a profile text. It grows whenever a field or a value is added.
#pragma once

namespace kestra {

// A number, enumeration or schema that has no value yet.
constexpr int NOT_SET = -42;

constexpr int CURRENT_SCHEMA_VERSION = 158;

// From this schema on, records have only grown at their ends. Older texts must be converted.
constexpr int minSchemaVersion = 69;

// The schema that this module writes: NOT_SET until its start-up has set it. Each loaded module has its own.
int ownSchemaVersion();

// Fails an assertion if the schema has been set before.
void setOwnSchemaVersion(int schema);

// Sets CURRENT_SCHEMA_VERSION unless a schema has been set, for a start-up that may run more than once.
void ensureOwnSchemaVersion();

} // namespace kestra
