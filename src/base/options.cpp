// The options record in memory and its values for a first start.
#include "base/options.h"

#include <cstring>

#include "base/program_state.h"

Options options;

static void resetOptions(void) { memset(&options, 0, sizeof(options)); }
PROGRAM_STATE_RESET(resetOptions)

void setDefaultOptions(Options* opts) {
  memset(opts, 0, sizeof(Options));
  opts->showOnSelect = 1;
  opts->focusOnEnter = 1;
  opts->hookEnabled = 1;
  opts->showInvisible = 1;
  opts->columnFlags = 0x10111111UL;
  opts->splitColumn = 3;
  opts->columnOrder = 0x543210UL;
  opts->columnTitles = 1;
}
