// Applications that were written for older scanners use those models' tokens in their imprinter texts. These functions
// rewrite them as today's tokens, such as "%CNT1%", and leave everything else as it is. Call each only when its
// Compatibility setting is on: a text in today's syntax can look like an old one.
#pragma once

#include <string>

namespace kestra::twain {

// A percent sign, perhaps a number, and a letter: "%05u".
void convertfromZ14Z15(std::string& text);

// The escape character and three digits.
void convertfromZ16(std::string& text);

} // namespace kestra::twain
