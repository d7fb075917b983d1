/*
 * Asks an open source for its capabilities, changes them one at a time and turns the answers into
 * two Markdown tables. The link between a capability and a profile field is found by experiment:
 * ProfileWatch keeps the last profile it read, one capability is set, and the fields that differ
 * afterwards are put down to it. This works only if the profile is read after each single change.
 * Settings pile up along the way and are not restored. A refusal by the source ends the survey
 * with an exception that names the capability.
 */
#include "tests/TW_DS/table_survey.h"

#include "platform/text.h"
#include "profile/profile_data.h"

#include <set>
#include <sstream>

namespace kestra::test {
namespace {

void require(TwainResult result, TW_UINT16 capability) {
    if (result.failed())
        throw std::runtime_error(nameOf(capability) + " refused a value: " + twccName(result.condition));
}

// A capability named here is left out of changePlainCapabilities, so its profile field stays empty
// in the reference and the test for one field each does not cover it. The source is asked for the
// mask last, and so only about custom capabilities that are not on the list.
bool isPlain(TwainHost& host, TW_UINT16 capability) {
    const std::set<TW_UINT16> others{KESCAP_ENDXFER_NOWAIT,
                                     KESCAP_SCANNER_PROFILE,
                                     KESCAP_F_ENABLE,
                                     KESCAP_R_ENABLE,
                                     KESCAP_F_CD_ENABLE,
                                     KESCAP_R_CD_ENABLE,
                                     KESCAP_F_CD_AUTOMATIC_ACTIVE,
                                     KESCAP_R_CD_AUTOMATIC_ACTIVE,
                                     KESCAP_IMP_ON,
                                     KESCAP_BS_ON,
                                     KESCAP_DELETE_PATCHTYPES,
                                     KESCAP_INTG_DETECT,
                                     KESCAP_BARCODE_TRIG_VALUE_H,
                                     KESCAP_BARCODE2D_TRIG_VALUE_H};
    return capability > CAP_CUSTOMBASE && !others.contains(capability) && (host.support(capability) & TWQC_SET);
}

// One that the container of MSG_GET allows, but that is not its current value.
Item anotherValue(const Container& container) {
    // Works from the current value, not the default, since setting what is already there would
    // change no field.
    const Items& items = container.items;
    // Needs at least two values: with a single one, at(1) throws.
    if (container.kind == TWON_ENUMERATION)
        return items.at(container.currentIndex == 0 ? 1 : 0);
    // Goes one step up, or down from the maximum: in a range of 0 to 255 with step 1, 7 becomes 8
    // and 255 becomes 254.
    if (container.kind == TWON_RANGE) {
        const double step = items[Container::STEP].number();
        const bool atTop = items[Container::CURRENT] == items[Container::MAXIMUM];
        return items[Container::CURRENT].number() + (atTop ? -step : step);
    }
    // A single value offers no list to choose from, so text grows by a letter and a number by one.
    // KESCAP_DELETE_PATCHTYPES and KESCAP_INTG_DETECT are arrays and do not get here, because
    // isPlain excludes them.
    return items.front().isText() ? Item(items.front().text() + "x") : Item(items.front().number() + 1);
}

std::string show(const Item& item, TW_UINT16 itemType) {
    if (itemType == TWTY_BOOL)
        return item == 0 ? "FALSE" : "TRUE";
    // The insertion into a temporary stream returns the stream with its own type, which is why
    // str() can be called on the result.
    return (std::ostringstream() << item).str();
}

// A run of more than three consecutive numbers is shown by its ends.
std::string show(const Items& items, TW_UINT16 itemType) {
    // Each round looks for the longest run from `first`, but prints only its first item unless the
    // run is long enough. 1, 2, 3, 4, 7 gives "1..4, 7", while 1, 2, 3 gives "1, 2, 3".
    std::string text;
    for (size_t first = 0, end = 0; first < items.size(); first = end) {
        end = first + 1;
        while (end < items.size() && !items[end].isText() && items[end] == items[end - 1].number() + 1)
            ++end;
        text += (first > 0 ? ", " : "") + show(items[first], itemType);
        if (end - first > 3)
            text += ".." + show(items[end - 1], itemType);
        else
            end = first + 1;
    }
    return text;
}

std::string showValues(TW_UINT16 capability, const Container& container) {
    const Items& items = container.items;
    // The names depend on the scanner, so a fixed text keeps them out of the document.
    if (capability == KESCAP_SCANNER_PROFILE)
        return "the scanner's profiles";
    if (container.kind == TWON_ENUMERATION)
        return show(items, container.itemType);
    // Single values and arrays have no list of allowed values in their container, so the column
    // stays empty.
    if (container.kind != TWON_RANGE)
        return "";
    // A step of 1 goes without saying. A range from -100 to 100 in steps of 10 reads "-100..100,
    // step 10".
    const std::string step = show(items[Container::STEP], container.itemType);
    return show(items[Container::MINIMUM], container.itemType) + ".." +
           show(items[Container::MAXIMUM], container.itemType) + (step == "1" ? "" : ", step " + step);
}

std::string showDefault(TW_UINT16 capability, const Container& container) {
    if (capability == CAP_SUPPORTEDCAPS || capability == CAP_SUPPORTEDDATS)
        return "all that are supported";
    const std::string items = show(container.items, container.itemType);
    // The braces tell an empty array, shown as "{}", from an empty text.
    return container.kind == TWON_ARRAY ? "{" + items + "}" : items;
}

std::string describe(TwainHost& host, TW_UINT16 capability) {
    // Must come before the queries, as some capabilities can be read only under a certain pixel
    // type or compression.
    makeAvailable(host, capability);
    const Container values = host.get(capability);
    const TW_UINT32 mask = host.support(capability);
    // TWQC_SETCONSTRAINT is tested first, because a capability that can be constrained can be set
    // as well and would otherwise show as "set".
    const char* access = mask & TWQC_SETCONSTRAINT ? "constrain" : mask & TWQC_SET ? "set" : "read";
    // "TWTY_UINT16" becomes "UINT16". A name without an underscore stays whole, since npos + 1
    // wraps to 0.
    const auto withoutPrefix = [](const std::string& name) { return name.substr(name.find('_') + 1); };

    // Ends after a bar and without a line break, so that capabilityReference can add the column of
    // the profile field.
    return platform::formatText(
        "| 0x%04X | `%s` | %s %s | %s | %s | %s |", capability, nameOf(capability).c_str(),
        withoutPrefix(twtyName(values.itemType)).c_str(), withoutPrefix(twonName(values.kind)).c_str(), access,
        showValues(capability, values).c_str(), showDefault(capability, host.get(capability, MSG_GETDEFAULT)).c_str());
}

// A colour is changed by one step, which is in its red part.
std::string showField(const FieldValues& changes) {
    std::string text;
    for (const auto& [path, value] : changes)
        text += '`' + path.substr(0, path.size() - (path.ends_with(".r") ? 2 : 0)) + "` ";
    return text;
}

} // namespace

// The macro turns each entry of the list into an `if` that returns the entry's own spelling;
// capName answers for the numbers that the list lacks.
std::string nameOf(TW_UINT16 capability) {
#define NAME(name, number)                                                                                             \
    if (capability == number)                                                                                          \
        return #name;
    KESTRA_TWAIN_UNNAMED_CAPABILITIES(NAME)
#undef NAME
    return capName(capability);
}

std::vector<TW_UINT16> supportedCapabilities(TwainHost& host) {
    std::vector<TW_UINT16> numbers;
    for (const Item& item : host.get(CAP_SUPPORTEDCAPS).items)
        numbers.push_back(static_cast<TW_UINT16>(item.number()));
    return numbers;
}

// The pixel type is set first, because the reduction applies to black and white and JPEG to
// colour. Nothing is put back, so later capabilities are met under these settings, and a
// capability without a branch here takes whatever it finds.
void makeAvailable(TwainHost& host, TW_UINT16 capability) {
    const auto set = [&](TW_UINT16 other, TW_UINT16 value) { require(host.set(other, value), other); };
    if (capability == ICAP_THRESHOLD || capability == ICAP_BITDEPTHREDUCTION) {
        set(ICAP_PIXELTYPE, TWPT_BW);
        set(ICAP_BITDEPTHREDUCTION, TWBR_THRESHOLD);
    } else if (capability == ICAP_JPEGQUALITY || capability == ICAP_JPEGSUBSAMPLING) {
        set(ICAP_PIXELTYPE, TWPT_RGB);
        set(ICAP_COMPRESSION, TWCP_JPEG);
    } else if (capability == ICAP_JPEGPIXELTYPE || capability == ICAP_BITDEPTH) {
        set(ICAP_PIXELTYPE, TWPT_RGB);
    }
}

// The predicate does two jobs: it stores the new value and drops the field if the old one was
// equal. If brightness was 50 and is now 100, the result holds 100 and a second call returns
// nothing. A field that the first reading lacked makes at() throw.
FieldValues ProfileWatch::changes() {
    FieldValues changed = read();
    std::erase_if(changed, [&](const auto& field) {
        return std::exchange(m_values.at(field.first), field.second) == field.second;
    });
    return changed;
}

// The constructor calls this to initialise m_values, so it may use m_host, which is declared
// earlier, but not m_values.
FieldValues ProfileWatch::read() {
    TW_CUSTOMDSDATA data{};
    require(m_host.send(DG_CONTROL, DAT_CUSTOMDSDATA, MSG_GET, &data), CAP_CUSTOMDSDATA);
    ProfileData profile;
    readProfile(m_host.memory().takeText(data.hData), profile);
    return valuesOf(profile);
}

std::map<TW_UINT16, FieldValues> changePlainCapabilities(TwainHost& host) {
    std::map<TW_UINT16, FieldValues> changes;
    ProfileWatch profile(host);
    for (const TW_UINT16 capability : supportedCapabilities(host)) {
        if (!isPlain(host, capability))
            continue;
        const Item value = anotherValue(host.get(capability));
        require(host.set(capability, value), capability);
        // A value that was accepted but altered or ignored would make the fields found below
        // meaningless.
        if (host.current(capability) != value)
            throw std::runtime_error(nameOf(capability) + " does not keep its value.");
        // Also moves the watch on to the present state, so that the next capability is not charged
        // with this change.
        changes[capability] = profile.changes();
    }
    return changes;
}

std::string capabilityReference(TwainHost& host) {
    std::string standard = "## Standard capabilities\n\n"
                           "| Number | Name | Type | Access | Values | Default |\n"
                           "|---|---|---|---|---|---|\n";
    std::string custom = "## Custom capabilities\n\n"
                         "| Number | Name | Type | Access | Values | Default | Profile field |\n"
                         "|---|---|---|---|---|---|---|\n";
    // Comes before the rows, whose makeAvailable changes settings too. The new values do not show
    // in the tables, which print allowed values and defaults but not current values.
    auto changes = changePlainCapabilities(host);
    for (const TW_UINT16 capability : supportedCapabilities(host)) {
        if (capability < CAP_CUSTOMBASE)
            standard += describe(host, capability) + '\n';
        else
            custom += describe(host, capability) + ' ' + showField(changes[capability]) + "|\n";
    }
    return standard + '\n' + custom;
}

} // namespace kestra::test
