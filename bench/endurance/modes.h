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

// One job of A4 at 300 dpi in colour on both sides, some 26 MB a page, to an application that takes 200 ms over each.
// The scanner's brake must hold the queues near their limits, and memory below what they hold.
void runFullPages(Rig& rig, size_t sheets);

} // namespace kestra::endurance
