// What input the settings need: the keys (all of them, one chord, or none) and the corner pel.
//
// A pure function of the settings, like the recogniser it serves, tested alone. The display then
// sends no more than that: no key at all without a hot key, and only the chord where the display
// can hold it, so that typing elsewhere does not wake the program.
#pragma once

#include "pm/pm.h"
#include "recogniser.h"

namespace vantrel {

// While the Hot Key dialog records, every key (the dialog must see the chord's keys itself, so
// nothing is held). A hot key that only the corner enables is followed key by key as well: held,
// its last key would be kept from other programs while the pointer is away from the corner.
// The corner is the chosen one where the screen has it, else none.
HOOKINTEREST interestOf(const ActivationSettings& s);

}  // namespace vantrel
