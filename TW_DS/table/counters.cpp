// The four counters and the fixed text, which imprinters and stamps can print.
#include "TW_DS/adaptors/profile_adaptors.h"
#include "TW_DS/table/rows.h"

namespace kestra::twain {

// Gives each counter its value, name, transfer number and the events that step or reset it, and
// then adds the one fixed text. Value and next flag go through adaptors, the rest straight into
// the counter's record.
void addCounters(Rows& table) {
    // Indexed in step with the profile's counters, so it needs an entry for each of COUNTER_COUNT;
    // a shorter list would be read past its end.
    constexpr TW_UINT16 VALUES[] = {KESCAP_COUNTER1, KESCAP_COUNTER2, KESCAP_COUNTER3, KESCAP_COUNTER4};

    for (size_t index = 0; index < COUNTER_COUNT; ++index) {
        ProfileCounter& counter = table.profile().counter[index];
        const std::string name = "Counter " + std::to_string(index + 1);
        // Only the first counter steps by default, by 1 on every page.
        const EnumEvent stepsOn = index == 0 ? EnumEvent::EVERY_PAGE : EnumEvent::NONE;

        table.oneValue(VALUES[index], item::UINT32, SETTABLE, 0, table.adaptor<CounterAdaptor>(index));
        table.flag(OF_COUNTER(index, NEXT), SETTABLE, false, table.adaptor<CounterNextAdaptor>(counter));
        table.oneValue(OF_COUNTER(index, NAME), item::STR255, CONSTRAINABLE, name, counter.name);
        // Counts from 0 although the names count from 1, so "Counter 1" is transferred as 0.
        table.code(OF_COUNTER(index, TRANSFER_ID), SETTABLE, static_cast<Number>(index), counter.transferredAsId);
        table.code(OF_COUNTER(index, INCR_AT), SETTABLE, static_cast<Number>(stepsOn), counter.incrBy);
        table.oneValue(OF_COUNTER(index, INCR_VALUE), item::UINT32, SETTABLE, 1, counter.incrValue);
        table.code(OF_COUNTER(index, RST_AT), SETTABLE, 0, counter.resetBy);
        table.oneValue(OF_COUNTER(index, RST_VALUE), item::UINT32, SETTABLE, 0, counter.resetValue);
        table.oneValue(OF_COUNTER(index, TRIG_VALUE), item::UINT32, SETTABLE, 0, counter.triggerValue);
    }

    table.oneValue(KESCAP_FIXED_TEXT, item::STR255, SETTABLE, "", table.profile().annotations.fixedText.text);
}

} // namespace kestra::twain
