// Setting the program's process-wide variables back to the values a new process starts with.
// Every source file that defines such variables defines beside them a function that resets them
// all, and lists it with PROGRAM_STATE_RESET; resetProgramState runs every function listed. The
// test harness runs the program many times in one process and starts each run this way.
#pragma once

typedef void (*ProgramStateReset)(void);

// Lists `reset` to be run by resetProgramState (at load time, from PROGRAM_STATE_RESET).
void registerProgramStateReset(ProgramStateReset reset);
// Runs every listed reset function.
void resetProgramState(void);

// Beside a file's variables: `function` resets them, and is listed when the program loads.
#define PROGRAM_STATE_RESET(function) \
  __attribute__((constructor)) static void function##Listed(void) { registerProgramStateReset(function); }
