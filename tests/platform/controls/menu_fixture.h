// Menu levels for tests of the menu's models: each level a MenuModel under a made-up handle, as
// the menu windows would hold them, and a resolver that finds them by handle.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "controls/menu_model.h"

namespace controls_test {

using pmx::controls::MenuModel;
using pmx::controls::MenuResolver;

// Menu levels as windows would hold them, under made-up handles.
class MenuTree : public ::testing::Test {
 protected:
  std::map<HWND, std::unique_ptr<MenuModel>> menus;
  HWND nextHandle = 0x80000100;
  MenuResolver resolve = [this](HWND hwnd) -> MenuModel* {
    auto it = menus.find(hwnd);
    return it == menus.end() ? nullptr : it->second.get();
  };

  HWND newMenu() {
    HWND hwnd = nextHandle++;
    menus[hwnd] = std::make_unique<MenuModel>();
    menus[hwnd]->self = hwnd;
    return hwnd;
  }
  HWND load(const RESMENU& res) {
    HWND hwnd = newMenu();
    menus[hwnd]->load(
        res, [this](const RESMENU& sub) { return load(sub); }, resolve);
    return hwnd;
  }
  MenuModel& menu(HWND hwnd) { return *menus.at(hwnd); }
  static MENUITEM item(SHORT position, USHORT id, USHORT style = MIS_TEXT, HWND sub = NULLHANDLE) {
    return MENUITEM{position, style, 0, id, sub, 0};
  }
};

}  // namespace controls_test
