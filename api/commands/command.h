// The commands that the host sends, each keyword written once. Senders name a Command; the reply matcher finds the
// answers through the same table. docs/protocol.md says what each command does.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace kestra::api {

enum class Command {
    // The connection
    Connect,
    SetTime,
    Disconnect,
    Disconnected,
    Pong,

    // Scanning
    Ready,
    NotReady,
    SetSheets,
    Start,
    Pause,
    Brake,
    Continue,
    SwitchInhopper,
    SwitchInhopperRight,
    SwitchInhopperLeft,
    SwitchOuthopper,
    SwitchOuthopperDown,
    SwitchOuthopperUp,
    SwitchRear,
    SwitchToRear,
    SwitchToFront,

    // The scanner's description of itself
    GetVersion,
    GetVersionConfig,
    GetServiceParam,
    GetUserCurrent,

    // Profiles
    GetConfig,
    GetConfigDefault,
    Config,
    SetCounter,
    ConfigSelection,
    GetNameRemote,
    SelectConfig,
    EditConfig,
    EditConfigEnd,

    // Files, in both directions
    SetIccProfile,
    SetCamCurves,
    GetAllLogFiles,
    GetLastLogFiles,
    DataMap,
    DataBegin,
    Data,
    DataEnd,
    GetAck,
    LAST = GetAck
};

// What the scanner puts behind a command's keyword to answer it: a refusal is followed by its code.
constexpr std::string_view ACK = "_ack";
constexpr std::string_view NACK = "_nack";

// What the answer to a command carries.
enum class Acknowledgement {
    None,   // no answer of its own, and nobody waits for one
    Plain,  // nothing
    Schema, // the scanner's profile schema
    Text,   // a text behind a blank; without the blank it is no answer
    List,   // the names of the scanner's profiles behind a blank; without the blank it is no answer
    Edit,   // the edited profile behind a blank, or nothing
};

struct CommandWord {
    Command command;
    std::string_view keyword;
    Acknowledgement acknowledgement;
};

// In the order of Command.
constexpr CommandWord COMMAND_WORDS[] = {
    {Command::Connect, "connect", Acknowledgement::Schema},
    {Command::SetTime, "settime", Acknowledgement::Plain},
    {Command::Disconnect, "disconnect", Acknowledgement::Plain},
    {Command::Disconnected, "disconnected", Acknowledgement::None},
    {Command::Pong, "pong", Acknowledgement::None},

    {Command::Ready, "ready", Acknowledgement::Plain},
    {Command::NotReady, "notready", Acknowledgement::Plain},
    {Command::SetSheets, "setsheets", Acknowledgement::Plain},
    {Command::Start, "start", Acknowledgement::Plain},
    {Command::Pause, "pause", Acknowledgement::Plain},
    {Command::Brake, "brake", Acknowledgement::Plain},
    {Command::Continue, "continue", Acknowledgement::Plain},
    {Command::SwitchInhopper, "switch_inhopper", Acknowledgement::Plain},
    {Command::SwitchInhopperRight, "switch_inhopper_r", Acknowledgement::Plain},
    {Command::SwitchInhopperLeft, "switch_inhopper_l", Acknowledgement::Plain},
    {Command::SwitchOuthopper, "switch_outhopper", Acknowledgement::Plain},
    {Command::SwitchOuthopperDown, "switch_outhopper_down", Acknowledgement::Plain},
    {Command::SwitchOuthopperUp, "switch_outhopper_up", Acknowledgement::Plain},
    {Command::SwitchRear, "switch_rear", Acknowledgement::Plain},
    {Command::SwitchToRear, "switch_torear", Acknowledgement::Plain},
    {Command::SwitchToFront, "switch_tofront", Acknowledgement::Plain},

    {Command::GetVersion, "getversion", Acknowledgement::Text},
    {Command::GetVersionConfig, "getversionconfig", Acknowledgement::Text},
    {Command::GetServiceParam, "getserviceparam", Acknowledgement::Text},
    {Command::GetUserCurrent, "getusercurrent", Acknowledgement::Text},

    {Command::GetConfig, "getconfig", Acknowledgement::Text},
    {Command::GetConfigDefault, "getconfigdefault", Acknowledgement::Text},
    {Command::Config, "config", Acknowledgement::Plain},
    {Command::SetCounter, "setcounter", Acknowledgement::Plain},
    {Command::ConfigSelection, "configselection", Acknowledgement::List},
    {Command::GetNameRemote, "getnameremote", Acknowledgement::Text},
    {Command::SelectConfig, "selectconfig", Acknowledgement::Plain},
    {Command::EditConfig, "editconfig", Acknowledgement::Edit},
    {Command::EditConfigEnd, "editconfigend", Acknowledgement::None},

    {Command::SetIccProfile, "seticcprofile", Acknowledgement::None},
    {Command::SetCamCurves, "setcamcurves", Acknowledgement::None},
    {Command::GetAllLogFiles, "getalllogfiles", Acknowledgement::None},
    {Command::GetLastLogFiles, "getlastlogfiles", Acknowledgement::None},
    {Command::DataMap, "data_map", Acknowledgement::None},
    {Command::DataBegin, "data_begin", Acknowledgement::None},
    {Command::Data, "data", Acknowledgement::None},
    {Command::DataEnd, "data_end", Acknowledgement::None},
    {Command::GetAck, "get_ack", Acknowledgement::None},
};

static_assert(std::size(COMMAND_WORDS) == static_cast<size_t>(Command::LAST) + 1, "a command without its row");
static_assert(
    [] {
        for (size_t index = 0; index < std::size(COMMAND_WORDS); ++index)
            if (COMMAND_WORDS[index].command != static_cast<Command>(index))
                return false;
        return true;
    }(),
    "COMMAND_WORDS is not in the order of Command");

constexpr const CommandWord& wordOf(Command command) {
    return COMMAND_WORDS[static_cast<size_t>(command)];
}

constexpr std::string_view keyword(Command command) {
    return wordOf(command).keyword;
}

// The keyword, and the arguments behind a blank if there are any.
inline std::string commandText(Command command, std::string_view arguments = {}) {
    std::string text(keyword(command));
    if (!arguments.empty())
        text.append(" ").append(arguments);
    return text;
}

} // namespace kestra::api
