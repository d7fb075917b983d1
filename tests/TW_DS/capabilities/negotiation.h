#pragma once

#include "profile/field_values.h"
#include "tests/TW_DS/source_fixture.h"

#include <gmock/gmock.h>

namespace kestra::test {

constexpr TwainResult OK = success();
constexpr TwainResult CHECK_STATUS{TWRC_CHECKSTATUS};
constexpr TwainResult BAD_VALUE = failure(TWCC_BADVALUE);
constexpr TwainResult BAD_OPERATION = failure(TWCC_CAPBADOPERATION);
constexpr TwainResult NOT_NOW = failure(TWCC_CAPSEQERROR);
constexpr TwainResult OPERATION_ERROR = failure(TWCC_OPERATIONERROR);

// An application that negotiates. Its transfers are by memory, so that the scanner gets the compressions as they were
// negotiated.
//
// Profile fields are written as "paper.textOrientation=1 sides[*].gray.jpegQuality=50", where * is both sides.
class Negotiation : public SourceFixture {
protected:
    // Where a failed step is reported: at the line of the test.
    struct Here {
        Here(const char* fileName = __builtin_FILE(), int lineNumber = __builtin_LINE())
            : trace(fileName, lineNumber, "") {}
        testing::ScopedTrace trace;
    };

    // Loads the source anew, with these lines added to the section [Compatibility] of its config.ini.
    void open(const std::string& compatibility = {});

    // Starts afresh: all capabilities are reset, and then read the scanner's first profile with these fields changed.
    void given(const std::string& fields = {});

    void set(TW_UINT16 capability, const Item& value, TwainResult expected = OK, const Here& = {});
    void setList(TW_UINT16 capability, const Items& values, TwainResult expected = OK, const Here& = {});
    void constrain(TW_UINT16 capability, const Container& container, TwainResult expected = OK, const Here& = {});
    void expectCurrent(TW_UINT16 capability, const Item& value, const Here& = {});
    void expectItems(TW_UINT16 capability, const Items& values, const Here& = {}); // of MSG_GET
    void expectUnreadable(TW_UINT16 capability, TwainResult expected, const Here& = {});

    // Has the profile sent. The scanner must get these fields, and all others as it had them before.
    void expectSent(const std::string& fields, const Here& = {});

    // Each record as "info: text". Nothing below info is logged.
    static std::vector<std::string> logRecords();

private:
    const ProfileData m_firstProfile = firmware.profile();
    FieldValues m_lastSent;
    bool m_opened = false;
};

} // namespace kestra::test
