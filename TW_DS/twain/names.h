// TWAIN's numbers as the log shows them. A number without a name comes out as "ID<0x82f0>".
#pragma once

#include "TW_DS/twain/result.h"
#include "TW_DS/twain/twain.h"

#include <iosfwd>
#include <string>

namespace kestra::twain {

std::string twrcName(TW_UINT16 returnCode);
std::string twccName(TW_UINT16 conditionCode);
std::string dgName(TW_UINT32 dataGroup);
std::string datName(TW_UINT16 dataArgumentType);
std::string msgName(TW_UINT16 message);
std::string capName(TW_UINT16 capability);
std::string twonName(TW_UINT16 containerType);
std::string twtyName(TW_UINT16 itemType);
std::string tweiName(TW_UINT16 imageInfo);
std::string twdeName(TW_UINT16 deviceEvent);

// One of the data source's own stages, 1 to 8.
std::string twstName(int stage);

// `item` is the value itself or, for the text types and TWTY_HANDLE, the address of the characters: never a handle.
std::string itemToString(TW_UINT16 itemType, TW_UINTPTR item);

// As in "TWRC_FAILURE / TWCC_BADVALUE".
std::ostream& operator<<(std::ostream& stream, TwainResult result);

} // namespace kestra::twain
