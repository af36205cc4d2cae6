// A stand-in for the hook library that loads but has only one of its three exports.
#include "pm/pm.h"

extern "C" __attribute__((visibility("default"))) ULONG EXPENTRY setmainhwnd(HWND) { return 0; }
