// The switch list of a wlroots compositor's windows, fed the protocol's events by hand.
#include "toplevel_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pmx::wl::ToplevelList;

namespace {

std::vector<std::string> titles(const ToplevelList& list) {
  std::vector<SWENTRY> entries(list.size() + 1);
  const ULONG n = list.query(entries.data(), ULONG(entries.size()));
  std::vector<std::string> out;
  for (ULONG i = 0; i < n; i++) out.push_back(entries[i].swctl.szSwtitle);
  return out;
}

TEST(ToplevelList, AWindowIsListedFromItsFirstDoneAndChangesOnlyAtDone) {
  ToplevelList list;
  const HWND a = list.add();
  list.title(a, "first");
  EXPECT_TRUE(titles(list).empty()) << "a window is listed only once its description is whole";
  list.done(a);
  EXPECT_EQ(titles(list), std::vector<std::string>{"first"});
  const uint64_t before = list.generation();
  list.title(a, "second");
  EXPECT_EQ(titles(list), std::vector<std::string>{"first"}) << "a title applies at done, with the rest";
  EXPECT_EQ(list.generation(), before);
  list.done(a);
  EXPECT_EQ(titles(list), std::vector<std::string>{"second"});
  EXPECT_GT(list.generation(), before);
  const uint64_t unchanged = list.generation();
  list.title(a, "second");
  list.done(a);
  EXPECT_EQ(list.generation(), unchanged) << "a done that changes nothing leaves the list as it was";
}

TEST(ToplevelList, WindowsKeepTheOrderTheyCameInAndNamesAreNeverGivenTwice) {
  ToplevelList list;
  std::vector<HWND> names;
  for (const char* t : {"a", "b", "c"}) {
    names.push_back(list.add());
    list.title(names.back(), t);
    list.done(names.back());
  }
  list.closed(names[1]);
  EXPECT_EQ(titles(list), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(list.find(names[1]), nullptr);
  const HWND d = list.add();
  for (HWND n : names) EXPECT_NE(d, n) << "a closed window's name is not given to a new one";
  EXPECT_LT(ULONG(d), 0x80000000u) << "names of other clients' windows stay below bit 31";
  for (HWND n : names) EXPECT_GT(n, HWND(HWND_BOTTOM)) << "a name is never one of the platform's special handles";

  std::vector<SWENTRY> entries(4);
  list.done(d);
  ASSERT_EQ(list.query(entries.data(), 4), 3u);
  EXPECT_EQ(entries[0].swctl.hwnd, names[0]);
  EXPECT_NE(entries[0].hswitch, entries[1].hswitch);
  EXPECT_EQ(entries[0].swctl.idProcess, 0u) << "the protocol names no process";
  EXPECT_EQ(entries[0].swctl.uchVisibility, ULONG(SWL_VISIBLE));
  EXPECT_EQ(list.query(entries.data(), 1), 3u) << "the count is the whole list's, whatever fits";
}

TEST(ToplevelList, StateValuesBecomeBitsAndUnknownOnesAreIgnored) {
  ToplevelList list;
  const HWND a = list.add();
  const uint32_t values[] = {1, 2, 7, 0xffffffffu};
  list.state(a, values, 4);
  list.done(a);
  EXPECT_EQ(list.find(a)->state, uint32_t(pmx::wl::kToplevelMinimized | pmx::wl::kToplevelActivated));
  list.state(a, nullptr, 0);
  list.done(a);
  EXPECT_EQ(list.find(a)->state, 0u);
}

TEST(ToplevelList, TitlesFromOtherClientsAreMadeSafeAndCutOnACharacterBoundary) {
  struct Case {
    std::string sent;
    std::string listed;
  } cases[] = {
      {"tab\there", "tab here"},
      {"bad \xff byte", "bad \xef\xbf\xbd byte"},
      {std::string(62, 'x') + "\xc3\xa9", std::string(62, 'x')},  // é would end past the field
  };
  for (const Case& c : cases) {
    ToplevelList list;
    const HWND a = list.add();
    list.title(a, c.sent);
    list.done(a);
    ASSERT_EQ(titles(list).size(), 1u);
    EXPECT_EQ(titles(list)[0], c.listed) << c.sent;
  }
}

TEST(ToplevelList, EventsForUnknownNamesChangeNothing) {
  ToplevelList list;
  list.title(HWND(42), "ghost");
  list.done(HWND(42));
  list.closed(HWND(42));
  EXPECT_EQ(list.size(), 0u);
  EXPECT_EQ(list.generation(), 0u);
}

}  // namespace
