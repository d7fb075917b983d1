// A capability knows which values it may take and how they travel; its adaptor knows where the value lives.
#pragma once

#include "TW_DS/CapabilityDef/item_type.h"
#include "TW_DS/twain/result.h"

#include <vector>

namespace kestra::twain {

constexpr TwainResult BAD_VALUE = failure(TWCC_BADVALUE);
// Not possible with the other capabilities as they are now.
constexpr TwainResult NOT_NOW = failure(TWCC_CAPSEQERROR);
// The scanner refused, or the profile holds something that TWAIN cannot express.
constexpr TwainResult OPERATION_ERROR = failure(TWCC_OPERATIONERROR);
// Done, but not exactly as asked, or something else changed with it.
constexpr TwainResult CHECK_STATUS{TWRC_CHECKSTATUS, TWCC_SUCCESS};

// Who writes a value: the application, or a reset that brings the default back.
enum class Cause { Set, Reset };

// The adaptor of a one-value, enumeration or range capability. To select a value, the capability calls `validate`,
// checks and stores the value, calls `set` and, if that answered plain success, `changed`.
// It is called on the thread of the triplet with no lock held, and may call into any capability, its own included.
template <class T>
class BaseAdaptor {
public:
    using Interface = BaseAdaptor;

    virtual ~BaseAdaptor() = default;

    // May replace the value.
    virtual TwainResult validate(T&) { return success(); }

    // The live value. `value` comes in as zero.
    virtual TwainResult get(T& value) = 0;

    // A value that cannot be written lets only a reset pass.
    virtual TwainResult set(const T&, Cause cause) {
        return cause == Cause::Reset ? success() : failure(TWCC_BADPROTOCOL);
    }

    virtual void changed(const T&) {}

    // While true, MSG_QUERYSUPPORT answers that no operation is supported.
    virtual bool isUnavailable() { return false; }
};

// The adaptor of an array capability. It is only given values that the capability allows.
class ArrayAdaptor {
public:
    using Interface = ArrayAdaptor;

    virtual ~ArrayAdaptor() = default;

    // `values` comes in empty.
    virtual TwainResult getValues(std::vector<Number>& values) = 0;
    virtual TwainResult setValues(const std::vector<Number>& values) = 0;
};

} // namespace kestra::twain
