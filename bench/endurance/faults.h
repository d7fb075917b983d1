// What can go wrong in a job, and what must come of it.
#pragma once

#include "bench/endurance/rig.h"

#include <optional>
#include <span>

namespace kestra::endurance {

class Mishap;

struct Fault {
    enum class Demand {
        Honesty,    // no more than from every job: it may fail, or be complete after all
        Completion, // the application notices nothing
        Report,     // the job fails, but only after every page that the scanner sent
    };

    // What the application does when the job is over, or when it has had enough of it.
    enum class Reaction { Finish, Reopen, Close, Unload };

    const char* name;
    void (Mishap::*arrange)();
    Demand demand;
    Reaction reaction;
    bool slow = false; // it waits out the libraries' time-outs, which are ten seconds each
};

std::span<const Fault> allFaults();

// Runs one job with the fault, and puts the scanner and the application in order for the next. Gives nothing if the
// job was over before the fault could strike.
std::optional<Ending> scanWithFault(Rig& rig, const Fault& fault);

} // namespace kestra::endurance
