// The exports of KesApi.dll, bound by name: for the two drivers, the examples and the tests.
#pragma once

#include "platform/module.h"

#include <kestra/api.h>

#include <string>
#include <string_view>

// The single list from which the members and both ways of binding are generated. Whoever uses it
// passes a macro that takes one name: for ScanStart, KESTRA_MEMBER makes a null pointer called
// ScanStart, and KESTRA_BIND looks up the export "ScanStart" for it. An entry must therefore be
// spelled exactly as the function is declared in kestra/api.h and as the library exports it. A new
// entry needs no other change here, but bindAll then fails with a library that lacks it. Each line
// but the last must end in a backslash.
#define KESTRA_API_EXPORTS(X)                                                                                          \
    X(Config_KesApi)                                                                                                   \
    X(SetCB_ScannerControlCB)                                                                                          \
    X(SetCB_ImageCB)                                                                                                   \
    X(GetApiVersion)                                                                                                   \
    X(ScannerConnect)                                                                                                  \
    X(ScannerDisconnect)                                                                                               \
    X(SetReady)                                                                                                        \
    X(SetNumberOfSheets)                                                                                               \
    X(ScanStart)                                                                                                       \
    X(ScanStop)                                                                                                        \
    X(ScanBreak)                                                                                                       \
    X(ScanContinue)                                                                                                    \
    X(SwitchFeeder)                                                                                                    \
    X(SwitchOutput)                                                                                                    \
    X(SwitchRear)                                                                                                      \
    X(GetScannerState)                                                                                                 \
    X(ImagesInFifo)                                                                                                    \
    X(ImagesAvailable)                                                                                                 \
    X(GetFeederLoaded)                                                                                                 \
    X(GetFeederNextLoaded)                                                                                             \
    X(GetFeederSide)                                                                                                   \
    X(IsIccFront)                                                                                                      \
    X(IsIccBack)                                                                                                       \
    X(GetIsLocalSelected)                                                                                              \
    X(GetScannerVersion)                                                                                               \
    X(GetScannerVersionConfig)                                                                                         \
    X(GetScannerServiceParam)                                                                                          \
    X(GetCurrentUser)                                                                                                  \
    X(GetScannerSetup)                                                                                                 \
    X(GetScannerSetupDefault)                                                                                          \
    X(SetScannerSetup)                                                                                                 \
    X(SetCounter)                                                                                                      \
    X(GetScannerSetupList)                                                                                             \
    X(GetScannerSetupListSync)                                                                                         \
    X(GetScannerSetupRemoteName)                                                                                       \
    X(SelectScannerSetup)                                                                                              \
    X(SelectScannerOnlySetup)                                                                                          \
    X(ScannerOpenUI)                                                                                                   \
    X(OpenUIAsync)                                                                                                     \
    X(CloseUI)                                                                                                         \
    X(ProfileUI)                                                                                                       \
    X(SetCB_UIControlCB)                                                                                               \
    X(SetCB_UIImageCB)                                                                                                 \
    X(SwapCB)                                                                                                          \
    X(SendIccProfileFront)                                                                                             \
    X(SendIccProfileBack)                                                                                              \
    X(SendCamCurvesFront)                                                                                              \
    X(SendCamCurvesBack)                                                                                               \
    X(GetAllLogs)                                                                                                      \
    X(GetLastLogs)                                                                                                     \
    X(SendCommand)                                                                                                     \
    X(SendCommandSync)

namespace kestra {

// The file name by which the library is searched for when it is loaded at run time, so a program
// that uses ApiFunctions need not link against it.
constexpr std::string_view API_LIBRARY_NAME = "KesApi.dll";

// A function is null until it has been bound, and valid only while its library stays loaded.
struct ApiFunctions {
// Takes each pointer's type from the declaration in the API's header, so a changed signature there
// reaches the callers as a compile error and not as a wrong call. The operand of decltype is not
// evaluated, hence nothing has to be linked. The leading :: is needed because the member has the
// same name as the function and would otherwise be meant.
#define KESTRA_MEMBER(name) decltype(&::name) name = nullptr;
    KESTRA_API_EXPORTS(KESTRA_MEMBER)
#undef KESTRA_MEMBER

    // Binds the member of that name. Tells whether the library exports it.
    bool bind(const platform::Module& library, std::string_view name);

    // Binds every member. Tells whether the library exports them all.
    bool bindAll(const platform::Module& library);
};

// Copies and releases a text that the API has handed out. Null gives the empty text.
std::string takeText(char* text);

} // namespace kestra
