// The processes of other clients' windows, for the switch list's entries and for Kill. Only
// sway says them (sway_ipc.h); elsewhere every entry's process stays unknown (0) and Kill is
// refused. The tree is asked for only when the listed windows' application ids or titles have
// changed since its last answer, so an idle list costs no request, and once more when Kill
// is chosen, to check that the process is still the one shown.
#pragma once

#include <sys/types.h>

#include "pm/pm.h"

namespace pmx::wl {

// Sets swctl.idProcess of the entries of other clients' windows: the one process of sway's views
// that match the window's application id and title, else 0. Says once on stderr why processes
// are unknown (no sway, or windows alike).
void windowPidsFill(SWENTRY* entries, ULONG count);
// A fresh tree still gives `pid` as the process of a listed window of another client.
bool windowPidShown(pid_t pid);
// Forgets the tree (the connection is closing).
void windowPidsForget();

}  // namespace pmx::wl
