/*
 * Keeps the module's schema number in one atomic. Both setters go through the same
 * compare-and-exchange from NOT_SET, so when two start-ups race, the first number wins and stays.
 */
#include "profile/schema.h"

#include "profile/assertion.h"

#include <atomic>

namespace kestra {
namespace {

constinit std::atomic<int> ownSchema = NOT_SET;

bool setIfUnset(int schema) {
    int expected = NOT_SET;
    return ownSchema.compare_exchange_strong(expected, schema);
}

} // namespace

int ownSchemaVersion() {
    return ownSchema;
}

void setOwnSchemaVersion(int schema) {
    assertThat(setIfUnset(schema), "ownSchemaVersion() == -42");
}

void ensureOwnSchemaVersion() {
    setIfUnset(CURRENT_SCHEMA_VERSION);
}

} // namespace kestra
