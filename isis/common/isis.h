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

// What a message answers. An error carries minus its number in the high half; see errorStatus.
using Status = int32_t;

struct NextDriverEntry;

using DriverFunction = Status KESTRA_ISIS_CALL(NextDriverEntry* descriptor, uint32_t message, Param p1, Param p2);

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

// `error` is minus an error number, and `errorId` what the host has set with PIX_DRV_SET_ERROR.
constexpr Status errorStatus(int error, uint16_t errorId = 0) {
    return static_cast<Status>(static_cast<uint32_t>(error) << 16 | errorId);
}

// Minus the error number of a status that errorStatus made.
constexpr int16_t errorOf(Status status) {
    return static_cast<int16_t>(status >> 16);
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
