// Which message goes where, and how its parameters and its result travel.
#include "isis/bridge/driver.h"

#include "isis/bridge/saved/saved_settings.h"
#include "platform/guard.h"

#include <new>

namespace kestra::isis {
namespace {

// Nothing is known of where a barcode lay, and these are what a driver that asks is told.
constexpr std::pair<Tag, int32_t> FIXED_ANSWERS[] = {
    {TAG_BARDATA_XPOSITION, 0}, {TAG_BARDATA_YPOSITION, 0},   {TAG_BARDATA_SEARCHTIME, 0}, {TAG_BARDATA_WIDTH, 100},
    {TAG_BARDATA_LENGTH, 100},  {TAG_BARDATA_ORIENTATION, 1}, {TAG_SCANNER_CONNECTED, 0},
};

// A tag message packs two numbers into p1, the tag in the low half and the item in the high half:
// 0x00020101 is item 2 of tag 0x0101.
Item itemOf(const Call& call) {
    return static_cast<Item>(highHalf(call.p1));
}

// Runs `handler` on what `p2` points to.
template <class T>
Status withTarget(const Call& call, auto handler) {
    // A null p2 is refused before the handler runs, so handlers can use their reference without a
    // check.
    return call.p2 ? handler(*pointerOf<T>(call.p2)) : Status::error(ISIS_BAD_PARAMETER);
}

Status asRational(const Call& call, auto query) {
    return withTarget<Rational>(call, [&](Rational& out) {
        int32_t value = 0;
        const Status status = query(value);
        // The host's Rational is written only after the query answers 0, so a failed one leaves it
        // as it was. A value of 300 becomes 300/1.
        if (!status)
            out = {static_cast<uint32_t>(value), 1};
        return status;
    });
}

// Without a size, the host has asked for the text's length before.
Status asText(const Call& call, std::optional<size_t> size, auto query) {
    // With a size the copy is held to it. Without one the limit is the text plus its terminator,
    // so the host's buffer must be that large.
    return withTarget<char>(call, [&](char& buffer) {
        std::string text;
        const Status status = query(text);
        if (!status)
            platform::copyText({&buffer, size.value_or(text.size() + 1)}, text);
        return status;
    });
}

// The high half of p1 is the item number here, even for a text, which is why PIX_CHOICE_GET_ASCII
// has no buffer size to pass on.
Status choiceQuery(const Call& call, const TagModel& tags) {
    const Tag tag = call.tag();
    const auto choice = [&](int32_t& out) { return tags.ChoiceGetLong(tag, itemOf(call), out); };
    switch (lowHalf(call.message)) {
    case PIX_CHOICE_GET_COUNT:
        return withTarget<uint16_t>(call, [&](auto& out) { return tags.ChoiceCount(tag, out); });
    case PIX_CHOICE_GET_LONG:
        return withTarget<int32_t>(call, choice);
    case PIX_CHOICE_GET_RATIONAL:
        return asRational(call, choice);
    case PIX_CHOICE_GET_ASCII:
        return asText(call, std::nullopt, [&](auto& out) { return tags.ChoiceGetAscii(tag, itemOf(call), out); });
    case PIX_CHOICE_GET_ASCII_LEN:
        return withTarget<uint16_t>(call, [&](auto& out) { return tags.ChoiceGetAsciiLength(tag, itemOf(call), out); });
    case PIX_CHOICE_GET_FLAGS:
        return withTarget<int32_t>(call, [&](auto& out) { return tags.ChoiceGetFlags(tag, out); });
    default:
        return Status();
    }
}

// What the high half of p1 means depends on the message: an item number for the numeric queries,
// the size of the host's buffer for the two text queries. A message that is not listed here goes
// on to choiceQuery.
Status valueQuery(const Call& call, const TagModel& tags) {
    const Tag tag = call.tag();
    const auto current = [&](int32_t& out) { return tags.GetTagLong(tag, itemOf(call), out); };
    const auto preset = [&](int32_t& out) { return tags.GetTagDefault(tag, itemOf(call), out); };
    switch (lowHalf(call.message)) {
    case PIX_TAG_GET_LONG:
        return withTarget<int32_t>(call, current);
    case PIX_TAG_GET_RATIONAL:
        return asRational(call, current);
    case PIX_TAG_GET_LONG_DEF:
        return withTarget<int32_t>(call, preset);
    case PIX_TAG_GET_RATIONAL_DEF:
        return asRational(call, preset);
    case PIX_TAG_GET_ASCII:
        return asText(call, highHalf(call.p1), [&](auto& out) { return tags.GetTagAscii(tag, out); });
    case PIX_TAG_GET_ASCII_DEF:
        return asText(call, highHalf(call.p1), [&](auto& out) { return tags.GetTagAsciiDefault(tag, out); });
    case PIX_TAG_GET_LENGTH:
        return withTarget<int32_t>(call, [&](auto& out) { return tags.GetTagLength(tag, out); });
    case PIX_TAG_GET_LENGTH_DEF:
        return withTarget<int32_t>(call, [&](auto& out) { return tags.GetTagLengthDefault(tag, out); });
    case PIX_TAG_GET_FLAGS:
        return withTarget<int32_t>(call, [&](auto& out) { return tags.GetTagFlags(tag, out); });
    case PIX_TAG_GET_TYPE:
        return withTarget<uint16_t>(call, [&](auto& out) { return tags.GetTagType(tag, out); });
    case PIX_TAG_GET_AFFECTCOUNT:
        // No tag is looked up, so an unknown one gets a count of 0 as well and no error.
        return withTarget<uint16_t>(call, [](auto& out) {
            out = 0;
            return Status();
        });
    default:
        return choiceQuery(call, tags);
    }
}

} // namespace

Status Driver::dispatch(const Call& call) noexcept {
    const auto outOfMemory = [](const platform::Fault& fault) { return fault.is<std::bad_alloc>(); };
    // No exception may leave here for the host. The first handler turns a fault into the answer,
    // the second writes it to the log, and both tell a lack of memory from other faults.
    return platform::guarded(
        [&](const platform::Fault& fault) {
            return m_chain.answer(Status::error(outOfMemory(fault) ? ISIS_NO_MEMORY : ISIS_UNKNOWN_ERROR));
        },
        [&](const platform::Fault& fault) {
            if (outOfMemory(fault))
                m_context.log(" KesUsb3: Error OUT OF MEMORY");
            else
                m_context.log.fault(" KesUsb3:", fault);
        },
        [&] { return route(call); });
}

Status Driver::route(const Call& call) {
    // The first family that claims the message ends the search. The families add the error id
    // themselves, because some of their results come from another driver and must stay untouched;
    // a tag query is answered by the bridge alone, so its id is added here.
    for (const auto family : {&Driver::pageMessage, &Driver::lifeMessage, &Driver::settingMessage}) {
        if (const std::optional<Status> status = (this->*family)(call))
            return *status;
    }
    return m_chain.answer(tagQuery(call));
}

std::optional<Status> Driver::lifeMessage(const Call& call) {
    switch (lowHalf(call.message)) {
    case PIX_DRV_LOADED:
        // Only the load that finds a count of 0 clears the links. A further load keeps them and
        // just returns to the driver level.
        if (m_openCount++ == 0)
            m_chain.unlinkAll();
        m_chain.leaveAllLevels();
        return Status();
    case PIX_DRV_PERMS:
        setDriverName(pointerOf<const char>(call.p1));
        return Status();
    case PIX_DRV_SETNEXT:
        m_chain.setNext(pointerOf<const NextDriverEntry>(call.p1));
        return Status();
    case PIX_DRV_GETNEXT:
        if (call.p2)
            *pointerOf<NextDriverEntry>(call.p2) = m_chain.next();
        return Status();
    case PIX_DRV_CONFIGURE:
        // Counts as a use even if no load came before, so that the next PIX_DRV_EDRIVER has
        // something to count down; endUse does nothing at 0.
        m_openCount = std::max(m_openCount, 1);
        return Status();
    case PIX_DRV_SET_ERROR:
        m_chain.setErrorId(lowHalf(call.p1));
        return Status();
    case PIX_DRV_GET_STRING:
        return m_chain.getString(call);
    case PIX_DRV_NDRIVER:
        return m_chain.answer(withTarget<NextDriverEntry>(call, [&](auto& out) { return m_chain.newInstance(out); }));
    case PIX_DRV_SDRIVER:
        return m_chain.answer(startUse());
    case PIX_DRV_EDRIVER:
        return endUse();
    default:
        return std::nullopt;
    }
}

std::optional<Status> Driver::pageMessage(const Call& call) {
    switch (lowHalf(call.message)) {
    case PIX_DRV_NSTACK:
    case PIX_DRV_NPAGE:
    case PIX_DRV_NZONE:
        return m_chain.enterLevel(call);
    case PIX_DRV_ESTACK:
    case PIX_DRV_EPAGE:
    case PIX_DRV_EZONE:
        // The bridge ends its own page work while the level is still current. leaveLevel then
        // tells the next driver and steps down.
        m_pages.end(lowHalf(call.message));
        m_chain.leaveLevel(call);
        return Status();
    case PIX_DRV_STACK:
        return m_chain.answer(withTarget<uint32_t>(call, [&](auto& out) { return m_pages.stack(out); }));
    case PIX_DRV_SPAGE:
        return m_chain.answer(m_pages.startPage());
    case PIX_DRV_DATA:
        // The size is taken from the low half of p1 alone, so one call asks for at most 65535
        // bytes.
        return m_pages.data(lowHalf(call.p1), pointerOf<uint8_t>(call.p2));
    case PIX_DRV_NDATA:
        return m_chain.newData(call);
    case PIX_DRV_FORWARD:
        m_pages.forward();
        return m_chain.forward(call);
    case PIX_DRV_SCANAHEADCLEAR:
        m_source.FlushDocs();
        return Status();
    default:
        return std::nullopt;
    }
}

std::optional<Status> Driver::settingMessage(const Call& call) {
    switch (lowHalf(call.message)) {
    case PIX_TAG_SET_LONG:
    case PIX_TAG_SET_RATIONAL:
    case PIX_TAG_SET_ASCII:
    case PIX_TAG_SET_LENGTH:
    case PIX_DRV_SENDPARAMS: {
        // The next driver sees every setting, since a tag that is unknown or locked here may be one of its own.
        const Status status = setTag(call);
        // A failure other than an unknown tag stops here. Otherwise the next driver's answer
        // becomes the result, so an unknown tag with no next driver is answered with 0.
        return status.failed() && status != Status::error(ISIS_TAG_NOT_FOUND) ? m_chain.answer(status)
                                                                              : m_chain.forward(call);
    }
    case PIX_TAG_SET_DEFAULT:
        return m_chain.answer(setDefault(call.tag()));
    case PIX_TAG_SAVE_VALUE:
    case PIX_TAG_FLUSH_VALUE:
    case PIX_TAG_RESTORE_VALUE:
        // Saved states cover the whole set of tags. A request for a single tag changes nothing and
        // is answered with 0.
        return m_chain.answer(call.tag() == TAG_ALLTAGS ? changeSavedStates(lowHalf(call.message)) : Status());
    case PIX_TAG_SAVE_FILE:
    case PIX_TAG_RESTORE_FILE:
    case PIX_TAG_SAVE_FILEEX:
    case PIX_TAG_RESTORE_FILEEX:
        return m_chain.answer(saveOrRestoreSettings(m_context, m_parameters, lowHalf(call.message), call.p1, call.p2));
    case PIX_DRV_SET_DIALOG:
    case PIX_DRV_SET_MORE:
    case PIX_DRV_AREA_DIALOG:
        return m_chain.answer(ProfileDialog(pointerOf<void>(call.p1)));
    default:
        return std::nullopt;
    }
}

Status Driver::setTag(const Call& call) {
    // Each call takes the lock for this one statement, so it is free again before settingMessage
    // forwards to the next driver, which may call back.
    const auto setLong = [&](Param value) {
        return m_parameters.lock()->SetTagLong(call.tag(), itemOf(call), static_cast<int32_t>(value));
    };
    switch (lowHalf(call.message)) {
    case PIX_TAG_SET_LONG:
        // The full pointer is kept here because setLong narrows its value to 32 bits. The tag is
        // still set afterwards like the others.
        if (call.tag() == TAG_YIELDPROC)
            m_source.yieldProc = reinterpret_cast<YieldFunction*>(call.p2);
        return setLong(call.p2);
    case PIX_TAG_SET_RATIONAL:
        return withTarget<const Rational>(call, [&](auto& value) {
            // The division drops the remainder, so 605/2 sets 302. A zero denominator sets nothing
            // and still answers 0, so the message goes on to the next driver.
            return value.denominator ? setLong(value.numerator / value.denominator) : Status();
        });
    case PIX_TAG_SET_ASCII:
        return withTarget<const char>(call,
                                      [&](auto& text) { return m_parameters.lock()->SetTagAscii(call.tag(), &text); });
    case PIX_DRV_SENDPARAMS:
        return withTarget<const char>(call, [&](auto& text) {
            m_parameters.lock()->tags.SendParams(&text);
            return Status();
        });
    default:
        return Status();
    }
}

Status Driver::setDefault(Tag tag) {
    // An unknown tag is refused before the scan is disturbed. The lock taken for this test is
    // released with it, so it is not held while FlushDocs runs, and is taken afresh for the
    // change.
    if (tag != TAG_ALLTAGS && !m_parameters.lock()->tags.FindTag(tag))
        return Status::error(ISIS_TAG_NOT_FOUND);

    // The scan ends first: a scanner that is running takes no profile.
    m_source.FlushDocs();
    return m_parameters.lock()->SetTagDefault(tag);
}

Status Driver::changeSavedStates(uint16_t message) {
    // Held to the end, so that other threads see the saved states and the tags change in one step.
    const auto parameters = m_parameters.lock();
    if (message == PIX_TAG_SAVE_VALUE)
        return parameters->SaveTagState(Parameters::Send::No) ? Status() : Status::error(ISIS_NO_MEMORY);
    if (message == PIX_TAG_FLUSH_VALUE) {
        parameters->DropTagState();
        return Status();
    }
    if (m_context.log.enabled(LOG_SAVE_RESTORE))
        m_context.log(" PIX_TAG_RESTORE_VALUE >>>");
    // What is left is PIX_TAG_RESTORE_VALUE, since settingMessage passes on just these three
    // messages.
    return parameters->RestoreTagState();
}

// Any other message answers 0.
Status Driver::tagQuery(const Call& call) {
    // Only the plain long query looks outside the tag table. The same tag asked for as a rational
    // is answered from the table.
    if (lowHalf(call.message) == PIX_TAG_GET_LONG) {
        if (const std::optional<int32_t> value = valueOutsideTags(call.tag())) {
            return withTarget<int32_t>(call, [&](auto& out) {
                out = *value;
                return Status();
            });
        }
    }
    // The temporary lock lives until the whole return expression is done, so the tags stay locked
    // while the answer is copied to the host.
    return valueQuery(call, m_parameters.lock()->tags);
}

std::optional<int32_t> Driver::valueOutsideTags(Tag tag) {
    if (tag == TAG_SCANAHEAD_PAGES) {
        // A document already at hand is answered with 1, without asking the scanner. Otherwise the
        // images still to be fetched and the documents in the flow are added: 2 and 3 give 5.
        if (m_source.pageDoc())
            return 1;
        // Asked before the flow is locked: the lock order puts the command guard, which is held
        // across an API call, ahead of the flow state.
        const uint32_t images = m_link.ImagesAvailable();
        return static_cast<int32_t>(images + m_flow.lock()->docCount());
    }
    for (const auto& [fixed, value] : FIXED_ANSWERS) {
        if (tag == fixed)
            return value;
    }
    // No value here means that the tag table has to answer, which is not the same as a value of 0.
    return std::nullopt;
}

} // namespace kestra::isis
