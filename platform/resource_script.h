// For a library's resource script. Natively the script is compiled as C++, and its string table becomes a function
// that loadString finds; whatever else it holds belongs between #ifdef RC_INVOKED and #endif.
#pragma once

// clang-format off
#ifdef RC_INVOKED
#include <windows.h>
#define KESTRA_STRINGS_BEGIN STRINGTABLE BEGIN
#define KESTRA_STRING(id, text) id, text
#define KESTRA_STRINGS_END END
#else
#define KESTRA_STRINGS_BEGIN extern "C" const char* kestraResourceString(unsigned id) { switch (id) {
#define KESTRA_STRING(id, text) case id: return text;
#define KESTRA_STRINGS_END default: return nullptr; } }
#endif
// clang-format on
