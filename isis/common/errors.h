// The error numbers of the ISIS driver interface. They are positive here; the driver answers them negated. The shell's
// resource script makes its English string table from the same list.
#pragma once

// Holds each error's name, number and English text in one row, and leaves it to the macro passed
// as X what a row becomes. The list stands outside the RC_INVOKED guard because a resource script
// needs the rows too, while the resource compiler cannot parse the C++ below. Each row but the
// last ends in a backslash, which must be the last character of its line. A // comment between
// rows would swallow the rest, since lines are joined before comments are removed. The numbers
// rise with gaps, and five of those skipped are taken by the constants below the list.
#define KESTRA_ISIS_ERRORS(X)                                                                                          \
    X(ISIS_NOT_READY, 4400, "Scanner is not ready.")                                                                   \
    X(ISIS_NO_PAGE, 4401, "No page was found in the feeder.")                                                          \
    X(ISIS_PAGES_IN_FEEDER, 4402, "Pages were found in the feeder.")                                                   \
    X(ISIS_FEEDER_UNKNOWN, 4403, "Scanner can't determine whether there are pages in the feeder or not.")              \
    X(ISIS_BAD_SETUP, 4404, "Scanner setup parameters are incorrect.")                                                 \
    X(ISIS_NOT_RESPONDING, 4405, "Scanner is not responding, check card, power, and cables.")                          \
    X(ISIS_WRONG_SCANNER, 4406, "Driver can't handle this type of scanner.")                                           \
    X(ISIS_PAGE_COMPLETE, 4407, "Scanning of the page has completed.")                                                 \
    X(ISIS_BAD_SCANNER_PARAMETERS, 4408, "Scanner parameters are incorrect.")                                          \
    X(ISIS_TIMEOUT, 4410, "Scanner timed out.")                                                                        \
    X(ISIS_BAD_DRIVER_FILE, 4415, "Bad driver file or read error when loading.")                                       \
    X(ISIS_BAD_HANDLE, 4423, "Bad scanner handle.")                                                                    \
    X(ISIS_PAPER_JAM, 4426, "Paper jammed in scanner; clear paper and continue.")                                      \
    X(ISIS_BOARD_NOT_RESPONDING, 4427, "Scanner interface board not responding, check installation.")                  \
    X(ISIS_NO_SYSTEM_DRIVER, 4428, "Can't open system-level scanner driver; check installation.")                      \
    X(ISIS_COVER_OPEN, 4429, "Scanner cover is open.")                                                                 \
    X(ISIS_BAD_LAMP, 4430, "Bad or fading scanner lamp.")                                                              \
    X(ISIS_HARDWARE, 4431, "Scanner hardware problem, check scanner and paper feeder.")                                \
    X(ISIS_NO_COMMUNICATION, 4432, "Can't talk to scanner, check cables and power.")                                   \
    X(ISIS_OLD_FIRMWARE, 4433, "Scanner firmware obsolete. Please update Scanner")                                     \
    X(ISIS_INTERFACE_CARD, 4434, "Error on scanner interface card, check card.")                                       \
    X(ISIS_TRANSPORT, 4435, "Problem with scanner transport mechanism, check scanner.")                                \
    X(ISIS_OVERHEATED, 4436, "Scanner overheated, wait for it to cool, then try again.")                               \
    X(ISIS_BUSY, 4437, "Scanner is busy, operation can not be completed.")                                             \
    X(ISIS_WRONG_STATE, 4438, "Scanner command invalid in current state.")                                             \
    X(ISIS_ZONE_TOO_SMALL, 4440, "The defined zone was too small for this scanner.")                                   \
    X(ISIS_BAD_IMAGE, 4456, "Can't decompress image file.")                                                            \
    X(ISIS_UNSUPPORTED_FORMAT, 4457, "Image file format is not supported.")                                            \
    X(ISIS_UNSUPPORTED_COLOR_FORMAT, 4459, "Color or grayscale image file format not supported.")                      \
    X(ISIS_DIVISION_BY_ZERO, 4463, "Division by zero detected.")                                                       \
    X(ISIS_BATCH_SEPARATOR, 4464, "Batch Separator.")                                                                  \
    X(ISIS_NO_MEMORY, 4500, "Not enough memory.")                                                                      \
    X(ISIS_BAD_PARAMETER, 4501, "Bad parameter.")                                                                      \
    X(ISIS_TAG_NOT_FOUND, 4502, "Tag not found.")                                                                      \
    X(ISIS_BAD_FILE_HANDLE, 4510, "Invalid File Handle")                                                               \
    X(ISIS_BUFFER_OVERRUN, 4511, "Image Buffer Overrun")                                                               \
    X(ISIS_NOT_LOADED, 4519, "Driver is not loaded.")                                                                  \
    X(ISIS_END_OF_STACK, 4520, "End of stack.")                                                                        \
    X(ISIS_END_OF_PAGE, 4521, "End of page.")                                                                          \
    X(ISIS_END_OF_ZONE, 4522, "End of zone.")                                                                          \
    X(ISIS_UNKNOWN_ERROR, 4523, "Unknown Error.")                                                                      \
    X(ISIS_NO_SCANNER_SELECTED, 4525, "No scanner is currently selected.")                                             \
    X(ISIS_CANCELED, 4526, "User canceled operation.")                                                                 \
    X(ISIS_CONFIG_WRITE, 4532, "Error writing value to configuration file.")                                           \
    X(ISIS_CONFIG_READ, 4533, "Error reading value from configuration file.")                                          \
    X(ISIS_NO_SCSI_DEVICE, 4536, "Can't locate SCSI device; check cable and power.")                                   \
    X(ISIS_RESTRICTED, 4537, "Restricted version: Can't use that driver.")                                             \
    X(ISIS_WRONG_VERSION, 4547, "Wrong Version")                                                                       \
    X(ISIS_ASPI_IN_PROGRESS, 4556, "ASPI command in progress (unexpected error).")                                     \
    X(ISIS_ASPI_ABORTED, 4557, "ASPI command aborted (may be Scanner powered down).")                                  \
    X(ISIS_WRONG_IMAGE_TYPE, 4591, "Wrong Image Type")                                                                 \
    X(ISIS_UNKNOWN_CODE, 4599, "Unknown Errorcode")                                                                    \
    X(ISIS_PAPER_OVERSIZE, 4700, "Scanner problem, Paper oversize")                                                    \
    X(ISIS_DOUBLE_FEED, 4701, "Feeder problem, Doublefeed")                                                            \
    X(ISIS_PAGE_NOT_SCANNED, 4702, "Scanner hardware problem, Page not scanned")                                       \
    X(ISIS_PAPER_IN_TRANSPORT, 4703, "Paper in transport")                                                             \
    X(ISIS_LINES_MISSING, 4704, "Scanner hardware problem, Lines missing")                                             \
    X(ISIS_NO_END_OF_PAGE, 4705, "Scanner hardware problem, No end of page")                                           \
    X(ISIS_NO_THREAD, 4800, "ErrorsStarting new Thread")                                                               \
    X(ISIS_ENDORSER, 4801, "Problem with Scanner Endorser")                                                            \
    X(ISIS_BAD_AREA, 4802, "Invalid Area")

#ifndef RC_INVOKED
namespace kestra::isis {

// Turns a row into a constant and drops its text: the row of ISIS_BUSY becomes "constexpr int
// ISIS_BUSY = 4437;". The semicolon belongs to the macro because the rows follow each other
// without separators. The type is a signed int because Status negates the number. Status keeps the
// negated number in the upper 16 bits of its word, so a number must be positive and below 32768 to
// come back unchanged from errorNumber.
#define KESTRA_CONSTANT(name, number, text) constexpr int name = number;
// Declares a constant for every row of the list, so a new row needs no second entry here. A name
// used twice fails to compile as a redefinition, but two names with the same number pass
// unnoticed. All rows expand on this single line, which is therefore where a compiler reports a
// mistake in any of them. The helper macro is removed right after, so that files including this
// header don't inherit its name.
KESTRA_ISIS_ERRORS(KESTRA_CONSTANT)
#undef KESTRA_CONSTANT

// These have no text of their own and are shown with that of ISIS_UNKNOWN_CODE.
constexpr int ISIS_IMAGE_MISSING = 4514;
// Travels to the host like the listed errors, although it has no row. Status::error(4518) puts
// minus 4518, which is 0xEE5A in 16 bits, into the high half, giving the word 0xEE5A0000; with the
// error id 7 it is 0xEE5A0007. errorNumber gets 4518 back from both.
constexpr int ISIS_FUNCTION_MISSING = 4518;
// To give this error a text of its own, move it into the list as a row and delete this line.
// Keeping both would define the name twice.
constexpr int ISIS_SCHEMA_MISMATCH = 4589;
// Directly below ISIS_WRONG_IMAGE_TYPE, 4591, which does have a row. The two must stay distinct,
// because the number is all of the error that a Status carries besides the host's id.
constexpr int ISIS_EMPTY_WINDOW = 4590;
// Lies in the gap that the list leaves between 4591 and 4599. A row added there must not take
// 4594, nor 4589 or 4590.
constexpr int ISIS_PROTOCOL = 4594;

} // namespace kestra::isis
#endif
