// A trace for measuring how long a window's new title takes to reach the list: with
// PORLEN_TRACE_TITLES naming a file, each title taken into a record appends a line
// "<CLOCK_MONOTONIC nanoseconds> <title>" to it. Unset (the default), nothing is written and
// nothing is opened.
#pragma once

#include "pm/pm.h"

void traceTitleTaken(PCSZ title);
