// The three kinds of run. Each ends with a line that begins with "passed", or throws.
#pragma once

#include "bench/endurance/rig.h"

namespace kestra::endurance {

// Jobs of all sizes over one connection. Nothing may grow after the first twentieth of the pages.
void runPages(Rig& rig, size_t pages);

// Each job with a fault is followed by one without. The slow faults come only after all others have come twice.
void runFaults(Rig& rig, size_t jobs);

// Load, open, scan, close and unload. Nothing may grow after the first twentieth of the cycles.
void runCycles(Rig& rig, size_t cycles);

} // namespace kestra::endurance
