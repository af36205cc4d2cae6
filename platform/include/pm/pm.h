// Everything a program of this platform compiles against.
#pragma once

#include "pm/controls.h"
#include "pm/dos.h"
#include "pm/resources.h"
#include "pm/types.h"
#include "pm/win.h"
