// The menu model: a tree loaded from a template, items found by id through submenus, insertion
// at a position, deletion with gaps in the ids, attributes, texts and mnemonics.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/menu_model.h"
#include "menu_fixture.h"
#include "test_metrics.h"

using namespace pmx::controls;

namespace {

using controls_test::MenuTree;

// A small template in the form of the program's pop-up menu.
const RESMENUITEM kViewItems[] = {
    {16, MIS_TEXT, 0, "~Icons", nullptr},
    {17, MIS_TEXT, 0, "~Details", nullptr},
    {35, MIS_TEXT, 0, "", nullptr},
    {65535, MIS_TEXT, MIA_DISABLED, nullptr, nullptr},
    {37, MIS_TEXT, 0, "~Setup columns", nullptr},
};
const RESMENU kView = {5, kViewItems};
const RESMENUITEM kHotKeyItems[] = {
    {27, MIS_TEXT | MIS_STATIC, MIA_DISABLED, "<no hotkey>  ", nullptr},
    {65535, MIS_SEPARATOR, 0, nullptr, nullptr},
    {20, MIS_TEXT, 0, "~Scan", nullptr},
};
const RESMENU kHotKey = {3, kHotKeyItems};
const RESMENUITEM kTopItems[] = {
    {19, MIS_TEXT, 0, "~Hot Key...", &kHotKey},  {18, MIS_TEXT, 0, "~View...", &kView},
    {30, MIS_TEXT, 0, "~Float on top", nullptr}, {65535, MIS_TEXT, MIA_DISABLED, nullptr, nullptr},
    {11, MIS_TEXT, 0, "WM_~CLOSE", nullptr},
};
const RESMENU kTop = {5, kTopItems};

TEST_F(MenuTree, LoadsTheTemplateWithSubmenus) {
  HWND top = load(kTop);
  MenuModel& root = menu(top);
  ASSERT_EQ(root.count(), 5u);
  EXPECT_EQ(root.at(0).text, "~Hot Key...");
  EXPECT_TRUE(root.at(0).item.afStyle & MIS_SUBMENU);
  HWND view = root.at(1).item.hwndSubMenu;
  ASSERT_NE(resolve(view), nullptr);
  EXPECT_EQ(menu(view).count(), 5u);
  EXPECT_EQ(menu(view).parentMenu, top);
  EXPECT_EQ(menuRoot(&menu(view), resolve), &root);
  for (size_t i = 0; i < root.count(); ++i) EXPECT_EQ(root.at(i).item.iPosition, static_cast<SHORT>(i));
  EXPECT_TRUE(isSeparator(root.at(3)));
  EXPECT_TRUE(isSeparator(menu(root.at(0).item.hwndSubMenu).at(1)));
}

TEST_F(MenuTree, ItemsFoundInSubmenusOnlyWhenAsked) {
  HWND top = load(kTop);
  MenuModel& root = menu(top);
  EXPECT_FALSE(root.find(17, false, resolve));
  MenuItemRef found = root.find(17, true, resolve);
  ASSERT_TRUE(found);
  EXPECT_EQ(found.menu, &menu(root.at(1).item.hwndSubMenu));
  EXPECT_EQ(found.index, 1u);
  EXPECT_EQ(root.positionOf(17, true, resolve), 1);
  EXPECT_EQ(root.positionOf(17, false, resolve), MIT_NONE);
  EXPECT_EQ(root.positionOf(30, false, resolve), 2);

  // Texts are always looked for in the submenus: the program names them from the top menu.
  EXPECT_TRUE(root.setText(35, "~Visible sessions", resolve));
  char buffer[64];
  EXPECT_EQ(root.queryText(35, sizeof buffer, buffer, resolve), 17);
  EXPECT_STREQ(buffer, "~Visible sessions");
  EXPECT_EQ(root.textLength(35, resolve), 17);
  EXPECT_FALSE(root.setText(999, "x", resolve));

  // Attributes through the tree, masked.
  EXPECT_TRUE(root.setAttr(16, true, MIA_CHECKED, MIA_CHECKED, resolve));
  EXPECT_EQ(root.queryAttr(16, true, MIA_CHECKED | MIA_DISABLED, resolve), MIA_CHECKED);
  EXPECT_EQ(root.queryAttr(16, false, MIA_CHECKED, resolve), 0) << "not in the top level";
  EXPECT_FALSE(root.setAttr(16, false, MIA_CHECKED, 0, resolve));
}

TEST_F(MenuTree, AttributesSetAndClearedUnderAMask) {
  HWND top = load(kTop);
  MenuModel& root = menu(top);
  struct Case {
    USHORT mask, value, expected;
  } cases[] = {
      {MIA_CHECKED, MIA_CHECKED, MIA_CHECKED},
      {MIA_DISABLED, MIA_DISABLED, MIA_CHECKED | MIA_DISABLED},
      {MIA_CHECKED, 0, MIA_DISABLED},
      {MIA_CHECKED, MIA_CHECKED | MIA_HILITED, MIA_CHECKED | MIA_DISABLED},  // bits outside the mask stay
      {MIA_CHECKED | MIA_DISABLED, 0, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(root.setAttr(30, true, c.mask, c.value, resolve));
    EXPECT_EQ(root.queryAttr(30, true, 0xFFFF, resolve), c.expected) << c.mask << " " << c.value;
  }
}

TEST_F(MenuTree, InsertAtAPositionOfASixteenItemMenu) {
  HWND top = newMenu();
  MenuModel& root = menu(top);
  for (USHORT i = 0; i < 16; ++i) ASSERT_EQ(root.insert(item(MIT_END, 2000 + i), "item", resolve), i);
  HWND unflag = newMenu();
  ASSERT_EQ(root.insert(item(13, 1040, MIS_TEXT | MIS_SUBMENU, unflag), "~Unflag", resolve), 13);
  EXPECT_EQ(root.count(), 17u);
  EXPECT_EQ(root.idAt(12), 2012);
  EXPECT_EQ(root.idAt(13), 1040);
  EXPECT_EQ(root.idAt(14), 2013);
  EXPECT_EQ(root.idAt(16), 2015);
  EXPECT_EQ(root.idAt(17), MIT_ERROR);
  EXPECT_EQ(root.positionOf(2015, false, resolve), 16);
  EXPECT_EQ(menu(unflag).parentMenu, top);
  // Past the end goes to the end; a negative position other than MIT_END is refused.
  EXPECT_EQ(root.insert(item(100, 3000), "late", resolve), 17);
  EXPECT_EQ(root.insert(item(-5, 3001), "bad", resolve), MIT_ERROR);
  EXPECT_EQ(root.count(), 18u);
}

TEST_F(MenuTree, DeletesLeaveGapsInTheIds) {
  HWND top = load(kTop);
  HWND unflag = newMenu();
  MenuModel& root = menu(top);
  root.insert(item(3, 1040, MIS_TEXT | MIS_SUBMENU, unflag), "~Unflag", resolve);
  for (USHORT id = 1041; id <= 1045; ++id) menu(unflag).insert(item(MIT_END, id), "title", resolve);
  MenuEntry removed;
  EXPECT_EQ(menu(unflag).remove(1042, false, resolve, &removed), 4);
  EXPECT_EQ(removed.item.id, 1042);
  EXPECT_EQ(menu(unflag).remove(1044, false, resolve, nullptr), 3);
  EXPECT_EQ(menu(unflag).remove(1044, false, resolve, nullptr), MIT_ERROR);
  std::vector<int> ids;
  for (SHORT p = 0; p < static_cast<SHORT>(menu(unflag).count()); ++p) ids.push_back(menu(unflag).idAt(p));
  EXPECT_EQ(ids, (std::vector<int>{1041, 1043, 1045}));
  EXPECT_EQ(menu(unflag).positionOf(1045, false, resolve), 2);
  // From the top, with the submenus included: the item goes from the submenu that holds it.
  EXPECT_EQ(root.remove(1043, true, resolve, nullptr), 2);
  EXPECT_EQ(root.count(), 6u);
  // The submenu item itself; the caller gets its window back to destroy or keep.
  EXPECT_EQ(root.remove(1040, false, resolve, &removed), 5);
  EXPECT_EQ(removed.item.hwndSubMenu, unflag);
}

TEST_F(MenuTree, TextQueriesAreCutAndTerminated) {
  HWND top = newMenu();
  MenuModel& root = menu(top);
  root.insert(item(MIT_END, 1), "Fo~cus on select", resolve);
  root.insert(item(MIT_END, 2), "gr\xC3\xBC\xC3\x9F", resolve);  // two 2-byte characters at the end
  struct Case {
    USHORT id;
    LONG cchMax;
    LONG length;
    std::string text;
  } cases[] = {
      {1, 100, 16, "Fo~cus on select"},
      {1, 17, 16, "Fo~cus on select"},
      {1, 16, 15, "Fo~cus on selec"},
      {1, 4, 3, "Fo~"},
      {1, 1, 0, ""},
      {2, 5, 4, "gr\xC3\xBC"},  // never half a character
      {2, 4, 2, "gr"},
      {3, 10, 0, ""},  // no such item: empty text
  };
  for (const Case& c : cases) {
    char buffer[128];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(root.queryText(c.id, c.cchMax, buffer, resolve), c.length) << c.id << "/" << c.cchMax;
    EXPECT_EQ(std::string(buffer), c.text) << c.id << "/" << c.cchMax;
    EXPECT_EQ(buffer[c.cchMax], 'x') << "nothing written past cchMax";
  }
  char untouched = 'x';
  EXPECT_EQ(root.queryText(1, 0, &untouched, resolve), 0);
  EXPECT_EQ(untouched, 'x');
  EXPECT_EQ(root.queryText(1, 10, nullptr, resolve), 0);
}

TEST_F(MenuTree, WhatCanBeChosen) {
  HWND top = load(kTop);
  MenuModel& root = menu(top);
  EXPECT_TRUE(root.isValid(30, false, resolve));
  EXPECT_FALSE(root.isValid(19, false, resolve)) << "a submenu item opens, it is not chosen";
  EXPECT_FALSE(root.isValid(27, true, resolve)) << "static and disabled";
  EXPECT_FALSE(root.isValid(65535, false, resolve)) << "separator";
  EXPECT_TRUE(root.isValid(16, true, resolve));
  root.setAttr(18, false, MIA_DISABLED, MIA_DISABLED, resolve);
  EXPECT_FALSE(root.isValid(16, true, resolve)) << "its submenu item is disabled";
  EXPECT_TRUE(menu(root.at(1).item.hwndSubMenu).isValid(16, false, resolve));
}

TEST(MenuText, MnemonicsAreTakenOutOfTheText) {
  struct Case {
    const char* text;
    std::string display;
    size_t start;
  } cases[] = {
      {"~Hot Key...", "Hot Key...", 0},
      {"Fo~cus on select", "Focus on select", 2},
      {"WM_~CLOSE", "WM_CLOSE", 3},
      {"Stats", "Stats", std::string::npos},
      {"a~~b", "a~b", std::string::npos},
      {"end~", "end", std::string::npos},
      {"~\xC3\x9C"
       "ber",
       "\xC3\x9C"
       "ber",
       0},
  };
  for (const auto& c : cases) {
    MnemonicText parsed = parseMnemonic(c.text);
    EXPECT_EQ(parsed.display, c.display) << c.text;
    EXPECT_EQ(parsed.mnemonicStart, c.start) << c.text;
  }
  EXPECT_EQ(parseMnemonic("~\xC3\x9C"
                          "ber")
                .mnemonicEnd,
            2u);
  EXPECT_TRUE(matchesMnemonic("Fo~cus", 'c'));
  EXPECT_TRUE(matchesMnemonic("Fo~cus", 'C'));
  EXPECT_FALSE(matchesMnemonic("Fo~cus", 'f'));
  EXPECT_TRUE(
      matchesMnemonic("~\xC3\x9C"
                      "ber",
                      0xDC));
}

TEST_F(MenuTree, HighlightSkipsSeparatorsAndMnemonicsFindItems) {
  HWND top = load(kTop);
  MenuModel& root = menu(top);
  EXPECT_EQ(root.nextHighlight(-1, 1), 0);
  EXPECT_EQ(root.nextHighlight(2, 1), 4) << "over the separator";
  EXPECT_EQ(root.nextHighlight(4, 1), 0) << "wraps";
  EXPECT_EQ(root.nextHighlight(0, -1), 4);
  EXPECT_EQ(root.itemForMnemonic('f'), 2);
  EXPECT_EQ(root.itemForMnemonic('V'), 1);
  EXPECT_EQ(root.itemForMnemonic('z'), -1);
  root.setAttr(30, false, MIA_DISABLED, MIA_DISABLED, resolve);
  EXPECT_EQ(root.itemForMnemonic('f'), -1) << "disabled items do not answer";
  // Removing items before the highlight keeps the same item lit.
  root.highlighted = 4;
  root.remove(18, false, resolve, nullptr);
  EXPECT_EQ(root.highlighted, 3);
  EXPECT_EQ(root.at(3).item.id, 11);
}

TEST_F(MenuTree, LayoutStacksItems) {
  HWND top = load(kTop);
  MenuLayout L = menu(top).layout(controls_test::fixedMeasure);
  ASSERT_EQ(L.items.size(), 5u);
  for (size_t i = 1; i < L.items.size(); ++i) EXPECT_EQ(L.items[i].y, L.items[i - 1].bottom());
  EXPECT_LT(L.items[3].cy, L.items[2].cy) << "separators are thin";
  EXPECT_GE(L.cx, L.checkWidth + controls_test::fixedMeasure("Float on top").width + L.arrowWidth);
  EXPECT_EQ(L.cy, L.items.back().bottom() + 2);
}

}  // namespace
