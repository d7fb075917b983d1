#pragma once

#include "TW_DS/twain/twain.h"

namespace kestra::twain {

class ApplicationInterface {
public:
    // Runs the application's callback on this thread. It may take any time and send any triplet.
    virtual void notify(TW_UINT16 message) = 0;

protected:
    ~ApplicationInterface() = default;
};

} // namespace kestra::twain
