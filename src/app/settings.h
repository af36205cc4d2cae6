// The settings file prln.ini: three raw little-endian records (frame placement, split bar, options)
// read once at start-up and written once when the main window closes.
#pragma once

#include "pm/pm.h"

#define SETTINGS_FILE_NAME "prln.ini"

// Record lengths, in file order: the frame's SWP, the split bar position, Options and 4 reserved bytes.
#define SETTINGS_PLACEMENT_LENGTH 36
#define SETTINGS_SPLITBAR_LENGTH 4
#define SETTINGS_OPTIONS_LENGTH 60

// Modes of openSettingsFile.
#define SETTINGS_OPEN_READ 0
#define SETTINGS_OPEN_WRITE 1

// Placement of the frame when no settings file can be opened.
#define DEFAULT_FRAME_X 100
#define DEFAULT_FRAME_Y 100
#define DEFAULT_FRAME_CX 600
#define DEFAULT_FRAME_CY 300

// Opens the file for reading (it must exist) or for writing (created, or emptied if it exists).
APIRET openSettingsFile(PCSZ name, ULONG mode, PHFILE file);
// Reads up to `length` bytes into a new zero-filled buffer; what the file does not supply stays
// zero. The caller frees the buffer (free()). A buffer that cannot be had gives
// ERROR_NOT_ENOUGH_MEMORY and no buffer.
APIRET readSettingsRecord(HFILE file, ULONG length, PVOID* buffer);
void writeSettingsRecord(HFILE file, ULONG length, const void* data);

// Gives the frame's placement and sets splitBarX and options from the file, or their defaults.
void loadSettings(SHORT* x, SHORT* y, SHORT* cx, SHORT* cy);
// Writes the whole file from the frame, the container and options. Returns 1.
ULONG saveSettings();
