/*
 * Carries out the host's text commands and answers them through m_say. execute() looks up the
 * first word in a fixed table, lets refusal() compare the needs of that entry with the present
 * state, runs the entry's function and passes its Answer to reply(), which makes an "_ack", a
 * "_nack" with a code, or nothing of it. Commands work on shared state: the paper path, the
 * profiles, the equipment and the file receiver. Starting at the device uses the same checks, and
 * an edit that is finished or cancelled uses the same form of reply.
 */
#include "simulator/firmware/controller.h"

#include "profile/codec.h"
#include "profile/text_writer.h"
#include "protocol/command_text.h"
#include "simulator/firmware/identity.h"

#include <algorithm>
#include <utility>

namespace kestra::simulator {
namespace {

// What a command needs if it is not to be refused.
enum Need : unsigned {
    // Each single bit has a row in refusal(), which holds the condition and the code for it. A new
    // bit needs a row there, or it is never checked.
    NOTHING = 0,
    CONNECTION = 1 << 0,
    CLIENT_SCHEMA = 1 << 1,
    NO_ERROR = 1 << 2,
    NO_EDIT = 1 << 3,
    // IDLE and NO_SCAN test the same condition, and differ only in the code that a refusal
    // reports.
    IDLE = 1 << 4,
    NO_SCAN = 1 << 5,
    READY = 1 << 6,
    SCAN = 1 << 7,

    // CLIENT_SCHEMA is met when the client gave a schema above 0 in its "connect" command.
    TO_READ_PROFILE = CONNECTION | CLIENT_SCHEMA,
    TO_CHANGE_PROFILE = CONNECTION | NO_ERROR | NO_EDIT | IDLE,
    TO_START = CONNECTION | NO_ERROR | NO_EDIT | NO_SCAN | READY,
};

// Indexed by side, like ICC_NOTICES and equipment.iccProfiles: 0 is the front, 1 the back.
constexpr std::string_view ICC_FILE_NAMES[SIDE_COUNT] = {"icc_front.icm", "icc_back.icm"};
constexpr std::string_view ICC_NOTICES[SIDE_COUNT] = {"iccFront", "iccBack"};

// Throws if the text does not begin with a number, which execute() turns into a bare "_nack".
// Larger numbers keep their low 32 bits, so 4294967297 becomes 1. A minus sign is accepted and
// wraps: "-5" becomes 4294967291.
uint32_t parseUnsigned(const std::string& text) {
    return static_cast<uint32_t>(std::stoull(text));
}

} // namespace

// One row of the vocabulary. `run` is a plain function pointer, so the lambdas in the table
// capture nothing and get the controller as `self`.
struct Controller::Command {
    std::string_view keyword;
    unsigned needs;
    Answer (*run)(Controller& self, Arguments arguments);
};

// clang-format off
#define RETURNS(answer) []([[maybe_unused]] Controller& self, [[maybe_unused]] Arguments arguments) { return answer; }
// The inner parentheses keep the comma between code and payload from splitting the argument of
// RETURNS.
#define ANSWERS(payload) RETURNS((Answer{ERR_NOERROR, payload}))
#define ACKNOWLEDGES(action) RETURNS((static_cast<void>(action), Answer{}))
// An answer without a code makes reply() say nothing. The action may still speak for itself, as
// storeFile() does with "set_ack".
#define SILENTLY(action) RETURNS((static_cast<void>(action), Answer{std::nullopt}))

const Controller::Command* Controller::find(std::string_view keyword) {
    static constexpr int NO_ACTION = 0;
    static constexpr Command VOCABULARY[] = {
        {"connect",               NOTHING,    RETURNS(self.connect(arguments))},
        {"settime",               CONNECTION, ACKNOWLEDGES(NO_ACTION)},
        {"disconnect",            CONNECTION, ACKNOWLEDGES(self.endSession())},
        {"disconnected",          NOTHING,    SILENTLY(NO_ACTION)},
        {"pong",                  NOTHING,    SILENTLY(NO_ACTION)},

        {"ready",                 CONNECTION | NO_ERROR | NO_EDIT, ACKNOWLEDGES(self.paperPath.setReady(true))},
        {"notready",              CONNECTION, ACKNOWLEDGES(self.paperPath.setReady(false))},
        {"setsheets",             CONNECTION | NO_SCAN, ACKNOWLEDGES(self.paperPath.setSheetLimit(parseUnsigned(arguments)))},
        {"start",                 TO_START,   ACKNOWLEDGES(self.paperPath.start())},
        {"pause",                 CONNECTION | SCAN, SILENTLY(self.paperPath.pause())},
        {"brake",                 CONNECTION, ACKNOWLEDGES(self.paperPath.setBraked(true))},
        {"continue",              CONNECTION, ACKNOWLEDGES(self.paperPath.setBraked(false))},

        {"getversion",            CONNECTION, ANSWERS(quote(versionText(self.schema)))},
        {"getversionconfig",      CONNECTION, ANSWERS(versionConfigText())},
        {"getserviceparam",       CONNECTION, ANSWERS(serviceParamText())},
        {"getusercurrent",        CONNECTION, ANSWERS(quote(USER_NAME))},

        {"switch_inhopper",       CONNECTION, RETURNS(self.switchFeeder(!self.equipment.rightFeeder))},
        {"switch_inhopper_r",     CONNECTION, RETURNS(self.switchFeeder(true))},
        {"switch_inhopper_l",     CONNECTION, RETURNS(self.switchFeeder(false))},
        {"switch_outhopper",      CONNECTION, ACKNOWLEDGES(self.equipment.upperOutput = !self.equipment.upperOutput)},
        {"switch_outhopper_up",   CONNECTION, ACKNOWLEDGES(self.equipment.upperOutput = true)},
        {"switch_outhopper_down", CONNECTION, ACKNOWLEDGES(self.equipment.upperOutput = false)},
        {"switch_rear",           CONNECTION, ACKNOWLEDGES(self.equipment.rearOutput = !self.equipment.rearOutput)},
        {"switch_torear",         CONNECTION, ACKNOWLEDGES(self.equipment.rearOutput = true)},
        {"switch_tofront",        CONNECTION, ACKNOWLEDGES(self.equipment.rearOutput = false)},

        {"getconfig",             TO_READ_PROFILE, RETURNS(self.profileAnswer(self.profiles.current()))},
        {"getconfigdefault",      TO_READ_PROFILE, RETURNS(self.profileAnswer(self.profiles.defaults()))},
        {"configselection",       CONNECTION, ANSWERS("(" + writeRecord(self.profiles.names()) + ")")},
        {"getnameremote",         CONNECTION, ANSWERS(quote(self.profiles.current().name))},
        {"setcounter",            CONNECTION, RETURNS(self.setCounter(arguments))},
        {"selectconfig",          TO_CHANGE_PROFILE, RETURNS(self.selectProfile(arguments))},
        {"config",                TO_CHANGE_PROFILE | CLIENT_SCHEMA, RETURNS(self.configure(arguments))},
        {"editconfig",            TO_CHANGE_PROFILE | CLIENT_SCHEMA, SILENTLY(self.m_editing = true)},
        {"editconfigend",         CONNECTION, SILENTLY(self.finishEdit({}))},

        {"seticcprofile",         CONNECTION, SILENTLY(NO_ACTION)},
        {"setcamcurves",          CONNECTION, SILENTLY(NO_ACTION)},
        {"data_map",              CONNECTION, SILENTLY(self.m_receiver.expect(arguments))},
        {"data_begin",            CONNECTION, SILENTLY(self.m_receiver.begin(arguments))},
        {"data",                  CONNECTION, SILENTLY(self.m_receiver.append(arguments))},
        {"data_end",              CONNECTION, SILENTLY(self.storeFile(self.m_receiver.end(arguments)))},
        {"getalllogfiles",        CONNECTION, SILENTLY(self.sendLogs(self.logFiles.size()))},
        {"getlastlogfiles",       CONNECTION, SILENTLY(self.sendLogs(1))},
        {"get_ack",               CONNECTION, SILENTLY(self.m_say("get_ack"))},
    };
    // Whole words are compared, so "data" does not find "data_map". The table is static, which
    // keeps the returned pointer valid after the call.
    const Command* const command = std::ranges::find(VOCABULARY, keyword, &Command::keyword);
    return command != std::end(VOCABULARY) ? command : nullptr;
}

#undef RETURNS
#undef ANSWERS
#undef ACKNOWLEDGES
#undef SILENTLY
// clang-format on

Controller::Controller(Say say)
    : paperPath(say, profiles, equipment),
      logFiles{{"boot.log", "Self-test passed.\n"}, {"scanner.log", "Waiting for a host.\n"}}, m_say(std::move(say)) {}

void Controller::execute(std::string_view text) {
    const std::string_view keyword = protocol::keywordOf(text);
    const Command* const command = find(keyword);
    if (!command)
        return m_say("unknown command " + quote(keyword));
    if (const uint32_t code = refusal(command->needs))
        return reply(keyword, {code});

    try {
        // The arguments start behind the keyword and one space. For a bare "start" that would be
        // position 6 in a text of 5 characters, where substr() throws, so std::min() limits it to
        // 5 and the arguments are empty.
        reply(keyword, command->run(*this, std::string(text.substr(std::min(keyword.size() + 1, text.size())))));
    } catch (const std::exception&) {
        m_say(std::string(keyword) + "_nack"); // no code stands for unreadable arguments
    }
}

uint32_t Controller::refusal(unsigned needs) const {
    // Read once, so that all the rows below judge the same state.
    const uint32_t state = paperPath.state();
    const struct {
        Need need;
        bool met;
        uint32_t code;
    } checks[] = {
        {CONNECTION, state != KES_STATE_OFFLINE, ERR_SCANNER_NOTCONNECTED},
        {CLIENT_SCHEMA, m_clientSchema > 0, ERR_SCANNER_NOSCHEMA},
        {NO_ERROR, !paperPath.hasError(), ERR_SCANNER_ERRORACTIVE},
        {NO_EDIT, !m_editing, ERR_SCANNER_EDITING},
        {IDLE, state != KES_STATE_SCANNING, ERR_SCANNER_NOTIDLE},
        {NO_SCAN, state != KES_STATE_SCANNING, ERR_SCANNER_ISSCANNING},
        {READY, state == KES_STATE_READY, ERR_SCANNER_NOTREADY},
        {SCAN, state == KES_STATE_SCANNING, ERR_SCANNER_NOTSCANNING},
    };
    // The order of the rows decides which code is reported when several needs are unmet. A "start"
    // while offline is also not ready, but gets ERR_SCANNER_NOTCONNECTED because that row comes
    // first.
    for (const auto& check : checks) {
        if ((needs & check.need) && !check.met)
            return check.code;
    }
    return ERR_NOERROR;
}

void Controller::reply(std::string_view keyword, const Answer& answer) const {
    // An answer has three outcomes. ERR_NOERROR with the payload "158" gives "connect_ack 158",
    // and without a payload no space is added. Another code gives "_nack" and its number. An empty
    // optional equals no code and fails the second test too, so nothing is said.
    if (answer.code == uint32_t{ERR_NOERROR})
        m_say(std::string(keyword) + (answer.payload.empty() ? "_ack" : "_ack ") + answer.payload);
    else if (answer.code)
        m_say(std::string(keyword) + "_nack " + std::to_string(*answer.code));
}

// ---- The connection ----

Controller::Answer Controller::connect(std::string arguments) {
    // The table cannot ask for this, as its needs have no bit for being offline.
    if (paperPath.state() != KES_STATE_OFFLINE)
        return {ERR_SCANNER_CONNECTED};
    // Called for its effect on `arguments`: it takes off the first word, so that the next call
    // returns the schema.
    splitWords(arguments); // the client's name
    // Parsed before anything is announced. If this throws, the scanner is still offline and the
    // client gets "connect_nack".
    m_clientSchema = parseInt(splitWords(arguments));

    // Said here and not by execute(), because the acknowledgement has to go out before the notices
    // below.
    reply("connect", {ERR_NOERROR, toString(schema)});
    paperPath.connect();
    // Sets the side that is already set, just to announce it to the new client.
    switchFeeder(equipment.rightFeeder);
    for (uint32_t side = 0; side < SIDE_COUNT; ++side)
        reportIccProfile(side);
    // The reply has been sent above, and a code here would make execute() send a second one.
    return {std::nullopt};
}

// Drops an open edit without the reply that finishEdit() or cancelEdit() would send. Profiles,
// equipment and received files outlast the session. The client's schema stays too, but connect()
// overwrites it before the next session begins.
void Controller::endSession() {
    paperPath.disconnect();
    m_editing = false;
    m_receiver = {};
}

FirmwareStatus Controller::status() const {
    FirmwareStatus status{
        .editing = m_editing,
        .filesReceived = receivedFiles.size(),
        .rightFeeder = equipment.rightFeeder,
        .upperOutput = equipment.upperOutput,
        .rearOutput = equipment.rearOutput,
    };
    // Adds the paper path's part to the members set above.
    paperPath.describe(status);
    return status;
}

// ---- Scanning ----

bool Controller::startAtDevice() {
    // Applies the same conditions as the "start" command, but a refusal is only returned and not
    // sent to the host.
    if (refusal(TO_START))
        return false;
    paperPath.start();
    return true;
}

Controller::Answer Controller::switchFeeder(bool right) {
    equipment.rightFeeder = right;
    // Said before execute() replies, so the host sees the new side first and the acknowledgement
    // of its command after it.
    m_say(right ? "feeder_side 1" : "feeder_side 0");
    return {};
}

// ---- Profiles ----

Controller::Answer Controller::profileAnswer(const ProfileData& profile) const {
    // The same form as a text with a header from TextWriter, so TextReader::readHeader() can take
    // the number and the comma off the front.
    return {ERR_NOERROR, toString(schema) + "," + writeRecord(profile)};
}

Controller::Answer Controller::setCounter(std::string arguments) {
    // Takes the index off the front and leaves the value in `arguments`. An index out of range
    // makes at() throw before any counter has changed.
    ProfileCounter& counter = profiles.current().counter.at(parseUnsigned(splitWords(arguments)));
    // The cast undoes the wrapping in parseUnsigned(): "-5" arrives as 4294967291 and is stored as
    // -5.
    counter.value = static_cast<int>(parseUnsigned(arguments));
    return {};
}

Controller::Answer Controller::selectProfile(Arguments quotedName) {
    return profiles.select(unquote(quotedName)) ? Answer{} : Answer{ERR_SCANNER_NOCONFIG};
}

Controller::Answer Controller::configure(Arguments text) {
    if (!profiles.acceptText(text))
        return {ERR_SCANNER_INVALIDCONFIG};
    // Reached only for an accepted text, so a rejected one leaves the previous text in place.
    lastProfileText = text;
    return {};
}

void Controller::finishEdit(std::string_view result) {
    // Clears the flag and tells whether an edit was open. As cancelEdit() does the same, whichever
    // comes first sends the one delayed reply to "editconfig", and later calls do nothing.
    if (!std::exchange(m_editing, false))
        return;
    // The result may be the name of a profile or the text of one. It is tried as a name first, and
    // the reply quotes a name but passes a text on as it is.
    const bool isName = profiles.select(result);
    if (!isName)
        profiles.acceptText(result);
    reply("editconfig", {ERR_NOERROR, isName ? quote(result) : std::string(result)});
}

void Controller::cancelEdit(uint32_t code) {
    if (std::exchange(m_editing, false))
        reply("editconfig", {code});
}

// ---- Files ----

void Controller::sendLogs(size_t count) const {
    // Takes logs from the end of the list: of the two that the constructor puts in, a count of 1
    // sends "scanner.log". The limit is needed because last() must not be asked for more elements
    // than there are.
    for (const std::string& message : transferMessages(std::span(logFiles).last(std::min(count, logFiles.size()))))
        m_say(message);
}

void Controller::storeFile(File file) {
    // A file with one of the two ICC names also becomes the profile of that side. Whatever its
    // name, it is then kept in receivedFiles.
    for (uint32_t side = 0; side < SIDE_COUNT; ++side) {
        if (file.name == ICC_FILE_NAMES[side])
            setIccProfile(side, {file.content.begin(), file.content.end()});
    }
    // Moved only after the loop, which still reads the name and the content.
    receivedFiles.push_back(std::move(file));
    m_say("set_ack");
}

void Controller::setIccProfile(uint32_t side, std::vector<uint8_t> profile) {
    // Throws for a side out of range, before anything is replaced or reported.
    equipment.iccProfiles.at(side) = std::move(profile);
    reportIccProfile(side);
}

void Controller::reportIccProfile(uint32_t side) const {
    // A profile set while offline is not announced now. connect() calls this for both sides and
    // makes up for it.
    if (paperPath.state() != KES_STATE_OFFLINE && !equipment.iccProfiles[side].empty())
        m_say(ICC_NOTICES[side]);
}

} // namespace kestra::simulator
