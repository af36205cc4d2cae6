// The options record in memory and its values for a first start.
#include "base/options.h"

#include <cstring>

Options options;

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
