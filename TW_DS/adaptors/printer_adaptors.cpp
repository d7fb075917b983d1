/*
 * Maps the printer capabilities to the profile's annotation sides and its first counter. A new
 * printer string or suffix is kept per side, then the current mode is set again, which makes the
 * mode adaptor compose the imprinter's text from both capabilities. Enabling, offset and text
 * depend on CAP_PRINTER at the time of the call, so the application has to choose the printer
 * first.
 */
#include "TW_DS/adaptors/printer_adaptors.h"

#include "TW_DS/CapabilityDef/capability_table.h"
#include "TW_DS/CapabilityDef/value_list.h"
#include "TW_DS/adaptors/code_table.h"
#include "TW_DS/configuration.h"
#include "TW_DS/text/endorser.h"

namespace kestra::twain {

namespace {

// The profile's index starts at 0, while the token in the text names the same counter as 1.
constexpr size_t PRINTER_COUNTER = 0;
constexpr const char* PRINTER_COUNTER_TOKEN = "%CNT1%";

constexpr Coded<EnumEvent> TRIGGERS[] = {
    {TWCT_PAGE, EnumEvent::EVERY_PAGE}, {TWCT_PATCH1, EnumEvent::PATCH_1}, {TWCT_PATCH2, EnumEvent::PATCH_2},
    {TWCT_PATCH3, EnumEvent::PATCH_3},  {TWCT_PATCH4, EnumEvent::PATCH_4}, {TWCT_PATCHT, EnumEvent::PATCH_T},
    {TWCT_PATCH6, EnumEvent::PATCH_6},
};

std::vector<Number> allPatchTriggers() {
    return {TWCT_PATCH1, TWCT_PATCH2, TWCT_PATCH3, TWCT_PATCH4, TWCT_PATCHT, TWCT_PATCH6};
}

constexpr int SIDE_BITS[] = {1, 2};
constexpr Number BOTH_SIDE_BITS = 3;

// Returns a reference into the profile, so callers write the side's settings through it.
ProfileAnnotationsSide& imprinter(ProfileData& profile, Number printer) {
    return profile.annotations.sides[printer == TWPR_IMPRINTERBOTTOMAFTER ? BACK_SIDE : FRONT_SIDE];
}

} // namespace

TwainResult PrinterEnabledAdaptor::get(Number& value) {
    value = imprinter(profile(), table().storedNumber(CAP_PRINTER)).isOnDefault;
    return success();
}

TwainResult PrinterEnabledAdaptor::set(const Number& value, Cause) {
    imprinter(profile(), table().storedNumber(CAP_PRINTER)).isOnDefault = value != 0;
    return success();
}

// Replaces the addressed imprinter's text, then records the mode. With the string "A" and the
// suffix "B", compound mode gives "A%CNT1%B"; every other mode gives "A" alone.
TwainResult PrinterModeAdaptor::set(const Number& value, Cause cause) {
    std::string& text = imprinter(profile(), table().enumeration(CAP_PRINTER).loggedStoredValue()).text;
    const auto& string = table().get<GenericCapability<std::string>>(CAP_PRINTERSTRING);
    const auto& suffix = table().get<GenericCapability<std::string>>(CAP_PRINTERSUFFIX);
    if (value == TWPM_COMPOUNDSTRING) {
        // One by one: the counter's closing percent sign could pass for the start of an old token.
        text = converted(string.storedValue()) + PRINTER_COUNTER_TOKEN;
        text += converted(suffix.storedValue());
    } else {
        text = converted(string.loggedStoredValue());
    }
    // The mode is stored last, so PrinterUpdateAdaptor::mode() still reports the previous one
    // while the text is composed.
    return StoreAdaptor::set(value, cause);
}

// Works on its own copy, so the conversions do not alter the strings that the capabilities hold.
// Both may apply, Z14 and Z15 before Z16.
std::string PrinterModeAdaptor::converted(std::string text) const {
    if (configuration().convertZ14Z15)
        convertfromZ14Z15(text);
    if (configuration().convertZ16)
        convertfromZ16(text);
    return text;
}

// Single-string mode reads the profile, so a text that came with the profile shows up too. In the
// other modes the string and the suffix each return what was last written to them for this side,
// or an empty text.
TwainResult PrinterUpdateAdaptor::get(std::string& value) {
    const size_t side = addressedSide();
    value = mode() == TWPM_SINGLESTRING ? profile().annotations.sides[side].text : m_texts[side];
    return success();
}

TwainResult PrinterUpdateAdaptor::set(const std::string& value, Cause) {
    m_texts[addressedSide()] = value;
    // Setting the mode to its present value changes no mode; it is done for the side effect of
    // composing the text again.
    return modeAdaptor().set(mode(), Cause::Set);
}

size_t PrinterUpdateAdaptor::addressedSide() const {
    const EnumerationCapability<Number>& printer = table().enumeration(CAP_PRINTER);
    const bool top =
        printer.loggedStoredValue() == TWPR_IMPRINTERTOPBEFORE || printer.loggedStoredValue() == TWPR_IMPRINTERTOPAFTER;
    return top ? FRONT_SIDE : BACK_SIDE;
}

BaseAdaptor<Number>& PrinterUpdateAdaptor::modeAdaptor() const {
    return table().enumeration(CAP_PRINTERMODE).adaptor();
}

// Asks the adaptor behind CAP_PRINTERMODE, so the mode is held in one place only.
Number PrinterUpdateAdaptor::mode() const {
    Number value = TWPM_SINGLESTRING;
    modeAdaptor().get(value);
    return value;
}

TwainResult PrinterIndexAdaptor::get(Number& value) {
    value = profile().counter[PRINTER_COUNTER].value;
    return success();
}

TwainResult PrinterIndexAdaptor::set(const Number& value, Cause) {
    profile().counter[PRINTER_COUNTER].value = static_cast<int>(value);
    return success();
}

// An event that is neither ANY_PATCH nor in the table, such as NONE, leaves the list as the caller
// passed it.
TwainResult PrinterTriggerAdaptor::getValues(std::vector<Number>& values) {
    const EnumEvent event = profile().counter[PRINTER_COUNTER].incrBy;
    if (event == EnumEvent::ANY_PATCH)
        values = allPatchTriggers();
    else if (const std::optional<Number> trigger = valueOf(TRIGGERS, event))
        values = {*trigger};
    return success();
}

// The order of the tests decides: a page trigger beats any patch codes beside it, and the full set
// of six is recognised before the last entry is taken. Patch 1 followed by patch 3 therefore gives
// PATCH_3.
TwainResult PrinterTriggerAdaptor::setValues(const std::vector<Number>& values) {
    EnumEvent& event = profile().counter[PRINTER_COUNTER].incrBy;
    if (values.empty())
        event = EnumEvent::NONE;
    else if (contains(values, TWCT_PAGE))
        event = EnumEvent::EVERY_PAGE;
    else if (containsAll(values, allPatchTriggers()))
        event = EnumEvent::ANY_PATCH;
    else
        return assign(event, codeOf(TRIGGERS, values.back()), BAD_VALUE);
    return success();
}

TwainResult PrinterMaxValueAdaptor::get(Number& value) {
    value = profile().counter[PRINTER_COUNTER].triggerValue;
    return success();
}

TwainResult PrinterMaxValueAdaptor::set(const Number& value, Cause) {
    ProfileCounter& counter = profile().counter[PRINTER_COUNTER];
    counter.triggerValue = static_cast<int>(value);
    // The reset event has to follow the value: 500 makes the counter reset on reaching it, 0
    // switches that reset off.
    counter.resetBy = value != 0 ? EnumEvent::TRIGGER_VALUE : EnumEvent::NONE;
    return success();
}

TwainResult PrinterOffsetAdaptor::get(Number& value) {
    value = imprinter(profile(), table().storedNumber(CAP_PRINTER)).margin;
    return success();
}

TwainResult PrinterOffsetAdaptor::set(const Number& value, Cause) {
    imprinter(profile(), table().storedNumber(CAP_PRINTER)).margin = static_cast<int>(value);
    return success();
}

// The two kinds number their sides in opposite ways. Bit 2 is the front imprinter but the back
// Bates stamp.
bool& AnnotationsEnableAdaptor::switchOf(int bit) const {
    ProfileAnnotations& annotations = profile().annotations;
    if (m_kind == Kind::Imprinters)
        return annotations.sides[bit == 2 ? FRONT_SIDE : BACK_SIDE].isOnDefault;
    return annotations.bates[bit == 1 ? FRONT_SIDE : BACK_SIDE].isOnDefault;
}

TwainResult AnnotationsEnableAdaptor::get(Number& value) {
    for (const int bit : SIDE_BITS)
        value |= switchOf(bit) ? bit : 0;
    return success();
}

TwainResult AnnotationsEnableAdaptor::set(const Number& value, Cause) {
    // Checked before either switch is touched, so a refused value changes nothing.
    if (value > BOTH_SIDE_BITS)
        return BAD_VALUE;
    // Both switches are written each time. For the imprinters 2 turns the front on and the back
    // off, and 0 turns both off.
    for (const int bit : SIDE_BITS)
        switchOf(bit) = (value & bit) != 0;
    return success();
}

} // namespace kestra::twain
