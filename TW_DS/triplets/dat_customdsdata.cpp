/*
 * Turns the settings in force into one block for the application, and such a block back into
 * settings. get() picks the form by whether a stored profile is selected, and set() recognises it
 * by its content and calls restoreProfile() or restoreName(). Both go through the scanner first
 * and then fetch the profile, so that the source's copy follows what the scanner accepted.
 */
#include "TW_DS/triplets/dat_customdsdata.h"

#include "TW_DS/job/saved_settings.h"
#include "TW_DS/log.h"

#include <charconv>

namespace kestra::twain {
namespace {

TwainResult refuse(const auto&... reason) {
    logError(reason...);
    return failure(TWCC_BADVALUE);
}

// Reads no further than the first NUL, since some applications overstate the length.
std::string textOf(const LockedBlock& block, size_t length) {
    std::string text;
    for (size_t at = 0; at < length && block.data()[at] != '\0'; ++at)
        text += static_cast<char>(block.data()[at]);
    return text;
}

} // namespace

TwainResult DatCustomdsdata::handle(TW_UINT16 message, TW_CUSTOMDSDATA* data) {
    if (!m_source.stageIn(Stage::DsOpen, Stage::DsConfig))
        return failure(TWCC_SEQERROR);
    if (message == MSG_GET)
        return get(data);
    return message == MSG_SET ? set(data) : failure(TWCC_BADPROTOCOL);
}

TwainResult DatCustomdsdata::get(TW_CUSTOMDSDATA* data) {
    if (!data)
        return failure(TWCC_BADVALUE);
    const std::string& name = m_source.profiles.internalProfileName();
    const std::string text = name.empty() ? m_source.profiles.profileText() : name;

    // One byte more than the text, for the NUL, which InfoLength counts too: a name of five
    // characters gives 6.
    data->hData = copyToBlock(m_source.memory, std::as_bytes(std::span(text)), text.size() + 1);
    if (!data->hData)
        return failure(TWCC_LOWMEMORY);
    data->InfoLength = static_cast<TW_UINT32>(text.size() + 1);
    return success();
}

TwainResult DatCustomdsdata::set(const TW_CUSTOMDSDATA* data) {
    if (!data || !data->hData)
        return refuse("pointer is null");
    if (data->InfoLength == 0)
        return refuse("info length is 0");

    // A copy, so that the application's block need not stay locked while the scanner is called.
    std::string settings;
    if (const LockedBlock block(m_source.memory, data->hData); block)
        settings = textOf(block, data->InfoLength);
    else
        return refuse("handle to profile not valid");
    return isProfileText(settings, m_source.capabilities) ? restoreProfile(settings) : restoreName(settings);
}

TwainResult DatCustomdsdata::restoreProfile(const std::string& text) {
    int32_t schema = 0;
    // The text must begin with a number that fits 32 bits. from_chars skips no blanks and stops at
    // the first other character, so "12 x" passes, while " 12" and "99999999999" do not. The
    // number serves for this test alone.
    if (std::from_chars(text.data(), text.data() + text.size(), schema).ec != std::errc()) {
        logError("Cannot decode version number in string \"", text, "\"");
        return refuse("Exception thrown is: stoi argument out of range");
    }

    const auto giveUp = [&](TW_UINT16 condition, const char* what, uint32_t result) {
        logInfo(what, ", scanner returned error ", result);
        logInfo("Profile data was", text);
        return failure(condition);
    };

    // By way of the scanner, because the API converts the profiles of older releases as it sends them.
    logInfo("Setting remote profile");
    if (const uint32_t result = m_source.scanner.SetScannerSetup(text))
        return giveUp(TWCC_BADVALUE, "Custom string is not valid", result);
    if (const uint32_t result = m_source.scanner.GetScannerSetupList())
        return giveUp(TWCC_OPERATIONERROR, "Setuplist could net be updated", result);
    if (m_source.profiles.fetchProfile() != ERR_NOERROR)
        return failure(TWCC_OPERATIONERROR);
    // Cleared only when the steps above have succeeded. From here get() hands out text again, and
    // an empty name is what DatCapabilities takes for unlocked.
    m_source.profiles.clearInternalProfileName();
    return success();
}

TwainResult DatCustomdsdata::restoreName(const std::string& name) {
    logInfo("Setting internal profile to ", name);
    // The scanner selects first, because the fetch must read the named profile. A failed step
    // keeps the later ones from running.
    const bool restored = m_source.scanner.SelectScannerSetup(name) == ERR_NOERROR &&
                          m_source.profiles.fetchProfile() == ERR_NOERROR &&
                          m_source.profiles.selectProfile(name, false) == ERR_NOERROR;
    return restored ? success() : failure(TWCC_OPERATIONERROR);
}

} // namespace kestra::twain
