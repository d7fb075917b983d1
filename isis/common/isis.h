// What the driver relies on of the ISIS driver interface: the form of a call, its parameters and its result.
#pragma once

#include "isis/common/errors.h"
#include "isis/common/messages.h"
#include "isis/common/tags.h"

#include <cstdint>

// The calling convention of PixMain and of every function that the host or another driver hands in: C's.
#define KESTRA_ISIS_CALL

namespace kestra::isis {

// A message parameter: a value or a pointer.
using Param = uintptr_t;

// What a message answers: 0 or a value of its own, such as a count of bytes, or an error. An error carries minus its
// ISIS number in the high half and, in the low half, the id that the host has set with PIX_DRV_SET_ERROR; only the
// shell's own errors are plain negative numbers. Inside the driver a failure is a result code of the API or of the
// driver, a uint32_t, until statusOf makes it a Status.
class Status {
public:
    constexpr Status() = default;

    // A value of any other type, such as a result code, is refused.
    static constexpr Status value(int32_t value) { return Status(value); }
    template <class Other>
    static Status value(Other) = delete;

    // `number` is an ISIS error number, which is positive.
    static constexpr Status error(int number, uint16_t errorId = 0) {
        return Status(static_cast<int32_t>(static_cast<uint32_t>(-number) << 16 | errorId));
    }

    // The shell's own errors.
    static constexpr Status plainError(int number) { return Status(-number); }

    // As the interface carries it, in the result of a DriverFunction.
    static constexpr Status fromWord(int32_t word) { return Status(word); }
    constexpr int32_t word() const { return m_word; }

    constexpr bool failed() const { return m_word < 0; }

    // True for every status but 0.
    constexpr explicit operator bool() const { return m_word != 0; }

    // The ISIS number in the high half of an error, and 0 for a status that is none.
    constexpr int errorNumber() const { return failed() ? -static_cast<int16_t>(m_word >> 16) : 0; }

    // Adds the host's error id to an error of the driver's own. What another driver answers has its id already.
    constexpr Status withErrorId(uint16_t errorId) const { return failed() ? Status(m_word | errorId) : *this; }

    constexpr bool operator==(const Status&) const = default;

private:
    constexpr explicit Status(int32_t word) : m_word(word) {}

    int32_t m_word = 0;
};

struct NextDriverEntry;

// Answers the word of a Status.
using DriverFunction = int32_t KESTRA_ISIS_CALL(NextDriverEntry* descriptor, uint32_t message, Param p1, Param p2);

// A driver descriptor: how to reach one driver of the chain.
struct NextDriverEntry {
    DriverFunction* entry = nullptr;
    uintptr_t reserved1 = 0;
    NextDriverEntry* handle = nullptr; // the first argument of `entry`; opaque to everybody else
    uintptr_t reserved2 = 0;
};
static_assert(sizeof(void*) != 4 || sizeof(NextDriverEntry) == 16);

// The value of TAG_YIELDPROC. Called while the driver waits for a page; a negative answer aborts the wait.
using YieldFunction = int16_t KESTRA_ISIS_CALL();

// The host's own store, for PIX_TAG_SAVE_FILEEX and PIX_TAG_RESTORE_FILEEX: `p1` is the function and `p2` its context.
// A negative answer is a failure.
using WriteSettingFunction = int16_t KESTRA_ISIS_CALL(const char* section, const char* key, const char* value,
                                                      void* context);
using ReadSettingFunction = int16_t KESTRA_ISIS_CALL(const char* section, const char* key, const char* fallback,
                                                     char* buffer, uint32_t size, void* context);

struct Rational {
    uint32_t numerator = 0;
    uint32_t denominator = 0;
};

// The answers of PIX_TAG_GET_TYPE.
constexpr uint16_t TYPE_BYTE = 1;
constexpr uint16_t TYPE_ASCII = 2;
constexpr uint16_t TYPE_SHORT = 3;
constexpr uint16_t TYPE_LONG = 4;
constexpr uint16_t TYPE_RATIONAL = 5;

// The qualifier of a tag argument is an index, the size of a text buffer or one of these.
constexpr uint16_t QUALIFIER_STEP = 0xFFFD;
constexpr uint16_t QUALIFIER_HIGH = 0xFFFE;
constexpr uint16_t QUALIFIER_LOW = 0xFFFF;

// The answers of PIX_DRV_STACK.
constexpr uint32_t STACK_ERROR = 0;
constexpr uint32_t STACK_EMPTY = 1;
constexpr uint32_t STACK_LOADED = 2;

// The buffer that a host offers with PIX_DRV_GET_STRING.
constexpr uint32_t ERROR_TEXT_SIZE = 132;

constexpr uint16_t lowHalf(Param value) {
    return static_cast<uint16_t>(value);
}

constexpr uint16_t highHalf(Param value) {
    return static_cast<uint16_t>(value >> 16);
}

// The `p1` of the tag and choice messages.
constexpr Param tagArgument(Tag tag, uint16_t qualifier = 0) {
    return Param{qualifier} << 16 | tag;
}

template <class T>
T* pointerOf(Param parameter) {
    return reinterpret_cast<T*>(parameter);
}

template <class T>
Param toParam(T* pointer) {
    return reinterpret_cast<Param>(pointer);
}

} // namespace kestra::isis
