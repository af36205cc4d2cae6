// Keeping the program's main frame window.
#include "main_frame.h"

#include <atomic>

namespace vantrel {
namespace {
std::atomic<HWND> frameWindow{NULLHANDLE};
}

HWND rememberMainFrame(HWND frame) { return frameWindow.exchange(frame); }

}  // namespace vantrel
