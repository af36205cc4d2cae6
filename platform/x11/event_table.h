// The X11 driver's events: for each event type (and each property of PropertyNotify), which
// module keeps its cache current and which reports to the core. The connection calls it.
#pragma once

#include "connection.h"

namespace pmx::x11 {

// The table as the connection takes it (connection.h, EventSink).
const EventSink& eventTable();

}  // namespace pmx::x11
