/*
 * Drives a TWAIN source against a simulated scanner and compares what comes out at both ends. The
 * set and expect steps check the source's answers to the host, while expectSent checks the profile
 * that reaches the firmware. m_lastSent carries state between steps: open, given and expectSent
 * store the last known profile in it, and the next expectSent takes it as the baseline, so open or
 * given must come first.
 */
#include "tests/TW_DS/capabilities/negotiation.h"

#include <sstream>

namespace kestra::test {
namespace {

// sizeof counts the terminating null as well, so this is 25: the 24 characters of a stamp and the
// one behind them.
constexpr size_t TIME_STAMP_LENGTH = sizeof "20240131 23:59:58.000007";

// Each call replaces the first star by 0 and then by 1, so a path with two stars would set four
// fields. The text is read in the type that the field already holds; for a bool, anything but "1"
// is false.
void assign(FieldValues& values, const std::string& path, const std::string& text) {
    if (const size_t star = path.find('*'); star != std::string::npos) {
        for (const char* side : {"0", "1"})
            assign(values, std::string(path).replace(star, 1, side), text);
        return;
    }
    if (!values.contains(path))
        throw std::invalid_argument("A profile has no field " + path);
    FieldValue& value = values[path];
    if (std::holds_alternative<std::string>(value))
        value = text;
    else if (std::holds_alternative<bool>(value))
        value = text == "1";
    else
        value = std::stoi(text);
}

// Changes its own copy, so the caller's values stay as they were. Fields are split at white space,
// so a text value cannot contain any, and a later field overrides an earlier one.
FieldValues with(FieldValues values, const std::string& fields) {
    std::istringstream list(fields);
    for (std::string field; list >> field;) {
        const size_t equals = field.find('=');
        assign(values, field.substr(0, equals), field.substr(equals + 1));
    }
    return values;
}

} // namespace

void Negotiation::open(const std::string& compatibility) {
    host.unload();
    // [Compatibility] has to come last, as the added lines are simply appended to it.
    configure("[Logging]\nlevel=info\n[Compatibility]\nxfermechdefaultsemantics=1\n" + compatibility);
    require(host.open());
    m_opened = true;
    m_lastSent = valuesOf(firmware.profile());
}

void Negotiation::given(const std::string& fields) {
    if (m_opened)
        host.resetAll();
    // Starting from the first profile keeps the fields of earlier calls from piling up.
    ProfileData profile = m_firstProfile;
    m_lastSent = with(valuesOf(profile), fields);
    assignValues(profile, m_lastSent);
    firmware.setProfile(profile);
    if (m_opened)
        set(KESCAP_SCANNER_PROFILE, "remote");
    else
        open();
}

void Negotiation::set(TW_UINT16 capability, const Item& value, TwainResult expected, const Here&) {
    EXPECT_EQ(host.set(capability, value), expected) << capName(capability) << " = " << value;
}

void Negotiation::setList(TW_UINT16 capability, const Items& values, TwainResult expected, const Here&) {
    EXPECT_EQ(host.setArray(capability, values), expected) << capName(capability);
}

void Negotiation::constrain(TW_UINT16 capability, const Container& container, TwainResult expected, const Here&) {
    EXPECT_EQ(host.set(capability, container, MSG_SETCONSTRAINT), expected) << container;
}

void Negotiation::expectCurrent(TW_UINT16 capability, const Item& value, const Here&) {
    EXPECT_EQ(host.current(capability), value) << capName(capability);
}

void Negotiation::expectItems(TW_UINT16 capability, const Items& values, const Here&) {
    EXPECT_EQ(host.get(capability).items, values) << capName(capability);
}

void Negotiation::expectUnreadable(TW_UINT16 capability, TwainResult expected, const Here&) {
    for (const TW_UINT16 message : {MSG_GET, MSG_GETCURRENT})
        EXPECT_EQ(host.query(capability, message).result, expected) << capName(capability);
}

void Negotiation::expectSent(const std::string& fields, const Here&) {
    // Arming the scanner sends the profile without starting a scan.
    setList(CAP_DEVICEEVENT, {KESDE_START});
    // Disarms the scanner again, so that later changes are collected until the next call instead
    // of being sent one by one.
    setList(CAP_DEVICEEVENT, {});
    // Has to be worked out before m_lastSent is replaced. The baseline then becomes what the
    // scanner really has, so one wrong field is not reported again by the next call.
    const FieldValues expected = with(m_lastSent, fields);
    m_lastSent = valuesOf(firmware.profile());
    for (const auto& [path, value] : m_lastSent)
        EXPECT_EQ(value, expected.at(path)) << path;
}

std::vector<std::string> Negotiation::logRecords() {
    std::istringstream file(logText());
    std::vector<std::string> records;
    for (std::string line; std::getline(file, line);) {
        if (line.ends_with('\r'))
            line.pop_back();
        // Cuts off the stamp and the padding behind it, so each line must have some text after its
        // stamp.
        records.push_back(line.substr(line.find_first_not_of(' ', TIME_STAMP_LENGTH)));
    }
    return records;
}

} // namespace kestra::test
