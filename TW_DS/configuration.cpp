/*
 * Turns the text of an INI file into a Configuration and its log level into a threshold. Settings
 * that are absent keep the defaults of the structure or count as "off", while a text that yields
 * nothing at all is reported as no configuration.
 */
#include "TW_DS/configuration.h"

#include "platform/text.h"

#include <boost/property_tree/ini_parser.hpp>

#include <sstream>

namespace kestra::twain {
namespace {

// The value "on" becomes -1; anything else is read as a number of days.
int daysOf(const std::string& dailyLog) {
    return dailyLog == "on" ? -1 : platform::leadingInteger(dailyLog);
}

} // namespace

// No value means that nothing is logged. Names and digits are equivalent, and an unknown level,
// like "2", falls through to Info.
std::optional<Severity> Configuration::logThreshold() const {
    if (level == "none" || level == "off" || level == "5")
        return std::nullopt;
    if (level == "trace" || level == "0")
        return Severity::Trace;
    if (level == "debug" || level == "1")
        return Severity::Debug;
    if (level == "warning" || level == "3")
        return Severity::Warning;
    if (level == "error" || level == "4")
        return Severity::Error;
    return Severity::Info;
}

std::optional<Configuration> Configuration::parse(std::string_view text) {
    // Windows' own editor may put this in front, and the API reads such a file as well.
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    // Left in place, the mark would hide the opening bracket of a section on the first line.
    if (text.starts_with(BYTE_ORDER_MARK))
        text.remove_prefix(BYTE_ORDER_MARK.size());

    boost::property_tree::ptree tree;
    try {
        std::istringstream stream{std::string(text)};
        boost::property_tree::read_ini(stream, tree);
    } catch (const boost::property_tree::ini_parser_error&) {
        return std::nullopt;
    }
    // An empty text parses without an error, so it is caught here and treated like an unreadable
    // one.
    if (tree.empty())
        return std::nullopt;

    // The present value doubles as the fallback, so a missing key, or one that does not convert to
    // the member's type, leaves the default.
    const auto read = [&](const char* key, auto& value) { value = tree.get(key, value); };
    const auto textOf = [&](const char* key) { return tree.get(key, "off"); };

    Configuration result;
    read("Logging.level", result.level);
    read("Logging.apilevel", result.apilevel);
    read("Logging.usblevel", result.usblevel);
    read("Logging.FileName", result.fileName);
    result.dailyLog = daysOf(textOf("Logging.DailyLog"));
    read("General.apiqueue", result.apiqueue);
    read("Compatibility.profilehandling", result.profilehandling);
    read("Compatibility.lastprofilehandling", result.lastprofilehandling);
    // The comparison is exact: "On" or "1" counts as off.
    result.duplexEnabledControlsCameraSide = textOf("Compatibility.DuplexEnabledControlsCameraSide") == "on";
    result.convertZ14Z15 = textOf("Compatibility.ConvertZ14Z15") == "on";
    result.convertZ16 = textOf("Compatibility.ConvertZ16") == "on";
    read("Compatibility.xfercountsemantics", result.xfercountsemantics);
    read("Compatibility.xfermechdefaultsemantics", result.xfermechdefaultsemantics);
    read("GUI.local", result.local);
    return result;
}

} // namespace kestra::twain
