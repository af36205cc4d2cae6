// The list of the reset functions of the program's process-wide variables. It is filled before
// main runs, from the constructors PROGRAM_STATE_RESET makes, so it is a zero-initialised array
// that needs no constructor of its own.
#include "base/program_state.h"

#include <stdio.h>
#include <stdlib.h>

#define MAX_STATE_RESETS 64

static ProgramStateReset stateResets[MAX_STATE_RESETS];
static unsigned stateResetCount;

void registerProgramStateReset(ProgramStateReset reset) {
  if (stateResetCount == MAX_STATE_RESETS) {
    // A variable that could not be reset would leak one run's state into the next: stop at once.
    fprintf(stderr, "porlen: more than %d lists of process-wide variables\n", MAX_STATE_RESETS);
    abort();
  }
  stateResets[stateResetCount++] = reset;
}

void resetProgramState(void) {
  for (unsigned i = 0; i < stateResetCount; i++) stateResets[i]();
}
