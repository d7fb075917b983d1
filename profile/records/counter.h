// The counters that the scanner increments and resets on events.
#pragma once

#include "profile/records/common.h"

namespace kestra {

constexpr size_t COUNTER_COUNT = 4;

// The scanner's interfaces count unsigned, so a value from 2^31 up is held and written as a negative number.
struct ProfileCounter {
    int value = NOT_SET;
    EnumCounterMode mode{NOT_SET};
    std::string name = UNDEFINED_TEXT;
    EnumTransferredAsId transferredAsId{NOT_SET};
    EnumEventsStdCounter incrBy{NOT_SET};
    int incrValue = NOT_SET;
    EnumEventsStdCounter resetBy{NOT_SET};
    int resetValue = NOT_SET;
    int triggerValue = NOT_SET;
    bool overwriteCounter = true;

    bool operator==(const ProfileCounter&) const = default;

    static void fields(auto& self, auto&& visit) {
        KESTRA_FIELD(value, Range{.min = 0});
        KESTRA_FIELD(mode);
        KESTRA_FIELD(name);
        KESTRA_FIELD(transferredAsId);
        KESTRA_FIELD(incrBy);
        KESTRA_FIELD(incrValue, Range{.min = 0});
        KESTRA_FIELD(resetBy);
        KESTRA_FIELD(resetValue, Range{.min = 0});
        KESTRA_FIELD(triggerValue, Range{.min = 0});
        KESTRA_FIELD(overwriteCounter);
    }
};

} // namespace kestra
