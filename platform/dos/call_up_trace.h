// Timestamps of the steps of a call-up, for the desktop benchmark (bench/desktop/callup):
// "input read" (the X11 driver read the grabbed hot key's press, or a driver read the pointer's
// entry into a corner pel), "posted" (the hook library posted SHOWWINDOW_HOOK), "raise sent" (a
// raise of one of our top-level windows is about to be flushed to the X server, or on Wayland
// the activation of our own window to the compositor), "call-up done" (the program's call-up
// returned).
//
// With PORLEN_TRACE_CALLUP naming a file when the program starts, each step appends one line
// "STEP SECONDS.NANOSECONDS" to it, read from CLOCK_MONOTONIC: the clock every process of the
// machine shares, so that another program can put the lines beside its own times. Without the
// variable (or with it empty) nothing is opened or written, and a step costs one test.
#pragma once

namespace pmx {

// Appends "STEP <monotonic time>" to the trace file when there is one. STEP is a short word or
// two without a line break ("posted", "raise sent"). Safe from any thread.
void traceCallUp(const char* step);

}  // namespace pmx
