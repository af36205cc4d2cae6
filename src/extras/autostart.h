// Starting with the session: a desktop entry in $XDG_CONFIG_HOME/autostart (as XDG autostart
// has it) that runs the installed launcher when the user logs in. Off unless asked for.
#pragma once

#include <stddef.h>

#include "pm/pm.h"

#define AUTOSTART_ENTRY_NAME "porlen.desktop"

// The autostart directory: $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when
// XDG_CONFIG_HOME is unset, empty or relative. FALSE when neither gives an absolute path.
BOOL autostartDirectory(char* dir, size_t size);

// The launcher installed with the program at programPath (NULL: this process's own program),
// as an absolute path; FALSE when there is none.
BOOL installedLauncher(PCSZ programPath, char* launcher, size_t size);

// The Exec value that runs the program at path with no arguments, quoted and escaped as desktop
// entries require; FALSE for a path that holds control characters or does not fit.
BOOL autostartExecValue(PCSZ path, char* value, size_t size);

// Writes the entry that starts launcher with the session (on), or removes it (off). The entry is
// replaced whole through a rename, never written through a link, and only in an autostart
// directory that belongs to the user. On failure, why goes to message; on success, the entry's
// path. Returns TRUE on success.
BOOL setAutostart(BOOL on, PCSZ launcher, char* message, size_t messageSize);

// Whether the entry is there.
BOOL autostartEnabled(void);

// `porlen --autostart on|off`: the process's exit status (0 done, 1 failed, 2 no on or off).
int autostartCommand(PCSZ choice, PCSZ programPath);
