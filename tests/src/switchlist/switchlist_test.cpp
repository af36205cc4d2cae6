// The records follow the switch list: entries that come, go, change titles and share windows,
// the texts of the columns, the invisible count, and the heap that grows with the list.
// The program's own record shows the frame title of the tick before: a refresh takes its
// snapshot before it writes the status title.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/app_state.h"
#include "porlen_harness.h"
#include "switchlist/refresh.h"
#include "switchlist/session_record.h"
#include "switchlist/snapshot.h"

using namespace porlen_test;
using headless::desktop;

namespace {

std::vector<std::string> titles(const std::vector<RecordSeen>& records) {
  std::vector<std::string> out;
  for (const RecordSeen& r : records) out.push_back(r.title);
  return out;
}

using Titles = std::vector<std::string>;

class SwitchList : public testing::Test {
 protected:
  ScratchDirectory scratch;
  Porlen porlen;
};

TEST_F(SwitchList, ARecordCarriesTheEntrysFieldsAndTexts) {
  headless::Entry entry;
  entry.hwnd = headless::kForeignWindowBase + 0x77;
  entry.pid = 4321;
  entry.session = 12;
  entry.visibility = SWL_INVISIBLE;
  entry.progType = PROG_WINDOWABLEVIO;
  entry.title = "Shell";
  entry.icon = 0x1234;
  HSWITCH hswitch = desktop().addEntry(entry);
  porlen.start();
  std::vector<RecordSeen> records = porlen.records();
  ASSERT_GE(records.size(), 1u);
  const RecordSeen& r = records[0];
  EXPECT_EQ(r.pid, 4321u);
  EXPECT_EQ(r.sessionId, 12u);
  EXPECT_EQ(r.visibility, ULONG(SWL_INVISIBLE));
  EXPECT_EQ(r.visibilityText, "inv");
  EXPECT_EQ(r.programType, ULONG(PROG_WINDOWABLEVIO));
  EXPECT_EQ(r.typeText, "wnvio");
  EXPECT_EQ(r.switchHandle, hswitch);
  EXPECT_EQ(r.window, entry.hwnd);
  EXPECT_EQ(r.title, "Shell");
  EXPECT_EQ(r.iconText, "Shell");  // the icon view shows the same buffer
  EXPECT_EQ(r.icon, HPOINTER(0x1234));
  EXPECT_EQ(r.flagged, 0u);
  EXPECT_EQ(r.attributes & CRA_FILTERED, 0u);
}

// An entry without an icon of its own gets its window's answer to WM_QUERYICON.
TEST_F(SwitchList, AnEntryWithoutIconAsksItsWindow) {
  HWND editor = desktop().openWindow("Editor", 2001);
  desktop().window(editor)->icon = 0x4242;
  porlen.start();
  EXPECT_EQ(porlen.records()[0].icon, HPOINTER(0x4242));
}

struct TextCase {
  ULONG value;
  const char* text;
};

class VisibilityText : public testing::TestWithParam<TextCase> {};
TEST_P(VisibilityText, IsTheNameOrTheNumberCutToThreeCharacters) {
  CHAR text[SESSION_VISIBILITY_SIZE];
  formatVisibilityText(GetParam().value, text);
  EXPECT_STREQ(text, GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Values, VisibilityText,
                         testing::Values(TextCase{1, "inv"}, TextCase{4, "vis"}, TextCase{2, "2"}, TextCase{0, "0"},
                                         TextCase{1234, "123"}, TextCase{ULONG(-5), "-5"}));

class TypeText : public testing::TestWithParam<TextCase> {};
TEST_P(TypeText, IsTheNameOrTheNumberCutToSixCharacters) {
  CHAR text[SESSION_TYPE_SIZE];
  formatTypeText(GetParam().value, text);
  EXPECT_STREQ(text, GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Values, TypeText,
                         testing::Values(TextCase{0, "dflt"}, TextCase{1, "fs"}, TextCase{2, "wnvio"},
                                         TextCase{3, "pm"}, TextCase{4, "vdm"}, TextCase{5, "group"},
                                         TextCase{6, "dll"}, TextCase{7, "wnvdm"}, TextCase{8, "pdd"},
                                         TextCase{9, "vdd"}, TextCase{10, "wnreal"}, TextCase{11, "wnreal"},
                                         TextCase{255, "reserd"}, TextCase{12, "12"}, TextCase{254, "254"},
                                         TextCase{ULONG(-1), "-1"}, TextCase{12345678, "123456"}));

TEST_F(SwitchList, EntriesWithoutASwitchHandleNeverGetARecord) {
  headless::Entry entry;
  entry.hswitch = 0;
  entry.hwnd = headless::kForeignWindowBase + 0x50;
  entry.title = "No handle";
  desktop().addEntry(entry, false);
  desktop().openWindow("Editor", 2001);
  porlen.start();
  EXPECT_EQ(titles(porlen.records()), (Titles{"Editor", "Porlen"}));
  porlen.tick(2);
  EXPECT_EQ(titles(porlen.records()), (Titles{"Editor", "Porlen.3 active(0 invisible)."}));
  EXPECT_EQ(porlen.title(), "Porlen.3 active(0 invisible).");
}

// A changed title is rewritten in place; the record keeps its place and its other fields.
TEST_F(SwitchList, ATitleChangeIsCopiedIntoTheRecord) {
  desktop().openWindow("First", 2001);
  HWND second = desktop().openWindow("Second", 2002, SWL_VISIBLE, PROG_VDM);
  desktop().openWindow("Third", 2003);
  porlen.start();
  porlen.tick();
  RecordSeen before = porlen.records()[1];
  desktop().setTitle(second, "Second, renamed");
  porlen.tick();
  std::vector<RecordSeen> records = porlen.records();
  EXPECT_EQ(titles(records), (Titles{"First", "Second, renamed", "Third", "Porlen.4 active(0 invisible)."}));
  EXPECT_EQ(records[1].iconText, "Second, renamed");
  EXPECT_EQ(records[1].switchHandle, before.switchHandle);
  EXPECT_EQ(records[1].typeText, "vdm");
  EXPECT_EQ(records[1].pid, 2002u);
}

// A window's entry that names a new icon changes the record's icon; an entry that names
// none keeps the icon its window gave (WM_QUERYICON).
TEST_F(SwitchList, AnIconChangeIsTakenIntoTheRecord) {
  headless::Entry named;
  named.hwnd = headless::kForeignWindowBase + 0x10;
  named.title = "Named";
  named.icon = 0x1111;
  const HSWITCH namedHandle = desktop().addEntry(named);
  const HWND asked = desktop().openWindow("Asked", 2002);
  desktop().window(asked)->icon = 0x2222;
  porlen.start();
  porlen.tick();
  ASSERT_EQ(porlen.records()[0].icon, HPOINTER(0x1111));
  ASSERT_EQ(porlen.records()[1].icon, HPOINTER(0x2222));

  desktop().entry(namedHandle)->icon = 0x3333;
  desktop().window(asked)->icon = 0x4444;  // asked only when its record is made
  porlen.tick();
  std::vector<RecordSeen> records = porlen.records();
  EXPECT_EQ(records[0].icon, HPOINTER(0x3333));
  EXPECT_EQ(records[0].title, "Named");
  EXPECT_EQ(records[0].switchHandle, namedHandle);
  EXPECT_EQ(records[1].icon, HPOINTER(0x2222));
}

// A title of the longest size fills the record's buffer and stays terminated.
TEST_F(SwitchList, TheLongestTitleFits) {
  std::string longest(MAXNAMEL + 3, 'x');
  HWND w = desktop().openWindow("short", 2001);
  porlen.start();
  desktop().setTitle(w, longest);
  porlen.tick();
  EXPECT_EQ(porlen.records()[0].title, desktop().entries()[0].title);
  EXPECT_LE(porlen.records()[0].title.size(), size_t(MAXNAMEL + 3));
}

// Visibility is taken at insertion: later changes reach neither the record nor the count.
TEST_F(SwitchList, VisibilityChangesAfterInsertionAreNotFollowed) {
  HWND w = desktop().openWindow("Panel", 2001, SWL_INVISIBLE);
  porlen.start();
  porlen.tick();
  EXPECT_EQ(porlen.title(), "Porlen.2 active(1 invisible).");
  for (headless::Entry& e : desktop().entries()) {
    if (e.hwnd == w) e.visibility = SWL_VISIBLE;
  }
  porlen.tick();
  EXPECT_EQ(porlen.records()[0].visibilityText, "inv");
  EXPECT_EQ(invisibleCount, 1);
}

// A window that gets a new switch entry keeps its record, old handle and old title included.
TEST_F(SwitchList, ANewSwitchEntryForTheSameWindowKeepsTheRecord) {
  HWND w = desktop().openWindow("Old", 2001);
  porlen.start();
  porlen.tick();
  HSWITCH oldHandle = porlen.records()[0].switchHandle;
  headless::Entry renewed = *desktop().entry(oldHandle);
  desktop().removeEntry(oldHandle);
  renewed.title = "New";
  HSWITCH newHandle = desktop().addEntry(renewed);
  ASSERT_NE(newHandle, oldHandle);
  porlen.tick(2);
  std::vector<RecordSeen> records = porlen.records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].window, w);
  EXPECT_EQ(records[0].switchHandle, oldHandle);
  EXPECT_EQ(records[0].title, "Old");
}

// Two entries of one window: both are filled at start; a refresh never adds one for a window
// that has a record; a title change goes into the first record of the window.
TEST_F(SwitchList, EntriesSharingAWindow) {
  headless::Entry a;
  a.hwnd = headless::kForeignWindowBase + 0x99;
  a.title = "A";
  headless::Entry b = a;
  b.title = "B";
  desktop().addEntry(a);
  HSWITCH hb = desktop().addEntry(b);
  porlen.start();
  EXPECT_EQ(titles(porlen.records()), (Titles{"A", "B", "Porlen"}));
  porlen.tick();
  // B's title changes: B's own record is kept unchanged, since the first entry of the window is A's.
  desktop().entry(hb)->title = "B2";
  porlen.tick();
  EXPECT_EQ(titles(porlen.records()), (Titles{"A", "B", "Porlen.3 active(0 invisible)."}));

  // A leaves. Its record stays, since another entry of its window is still listed, and B's
  // new title goes into the window's first record, which is A's.
  desktop().removeEntry(desktop().entries()[0].hswitch);
  porlen.tick();
  EXPECT_EQ(titles(porlen.records()), (Titles{"B2", "B", "Porlen.3 active(0 invisible)."}));
  EXPECT_EQ(porlen.title(), "Porlen.2 active(0 invisible).");

  // A third entry of the same window does not get a record of its own.
  headless::Entry c = a;
  c.title = "C";
  desktop().addEntry(c);
  porlen.tick();
  EXPECT_EQ(titles(porlen.records()), (Titles{"B2", "B", "Porlen.2 active(0 invisible)."}));

  // The window's entries leave: both of its records go.
  std::vector<HSWITCH> leaving;
  for (const headless::Entry& e : desktop().entries()) {
    if (e.hwnd == a.hwnd) leaving.push_back(e.hswitch);
  }
  for (HSWITCH h : leaving) desktop().removeEntry(h);
  porlen.tick();
  EXPECT_EQ(titles(porlen.records()), (Titles{"Porlen.3 active(0 invisible)."}));
  EXPECT_EQ(porlen.title(), "Porlen.1 active(0 invisible).");
}

// One session ends and another starts between two ticks: the records change, the title is
// left alone because the count is the same.
TEST_F(SwitchList, AnExchangeOfEntriesKeepsTheTitle) {
  HWND gone = desktop().openWindow("Gone", 2001);
  porlen.start();
  porlen.tick();
  porlen.onProgram([]() { WinSetWindowText(hwndFrame, "marker"); });
  desktop().closeWindow(gone);
  desktop().openWindow("Came", 2002);
  porlen.tick();
  EXPECT_EQ(titles(porlen.records()), (Titles{"marker", "Came"}));
  EXPECT_EQ(porlen.title(), "marker");
}

// New entries go after every record, wherever the switch list has them.
TEST_F(SwitchList, NewEntriesAreAppended) {
  desktop().openWindow("One", 2001);
  porlen.start();
  porlen.tick();
  desktop().openWindow("Two", 2002);
  std::vector<headless::Entry>& entries = desktop().entries();
  std::rotate(entries.begin(), entries.end() - 1, entries.end());  // "Two" first in the list
  ASSERT_EQ(entries[0].title, "Two");
  porlen.tick();
  EXPECT_EQ(titles(porlen.records()), (Titles{"One", "Porlen.2 active(0 invisible).", "Two"}));
}

// The status title shows the invisible count that the previous refresh left.
TEST_F(SwitchList, TheInvisibleCountFollowsInsertionsAndRemovals) {
  HWND hidden1 = desktop().openWindow("h1", 2001, SWL_INVISIBLE);
  desktop().openWindow("h2", 2002, SWL_INVISIBLE);
  desktop().openWindow("v", 2003);
  porlen.start();
  EXPECT_EQ(invisibleCount, 2);
  porlen.tick();
  EXPECT_EQ(porlen.title(), "Porlen.4 active(2 invisible).");
  desktop().closeWindow(hidden1);
  porlen.tick();
  EXPECT_EQ(invisibleCount, 1);
  EXPECT_EQ(porlen.title(), "Porlen.3 active(2 invisible).");  // written before the records were compared
  desktop().openWindow("h3", 2004, SWL_INVISIBLE);
  porlen.tick();
  EXPECT_EQ(invisibleCount, 2);
  EXPECT_EQ(porlen.title(), "Porlen.4 active(1 invisible).");
}

// With invisible entries filtered, new records of invisible entries start filtered.
TEST_F(SwitchList, NewInvisibleRecordsFollowTheFilter) {
  porlen.start();
  porlen.choose(1035);  // list visible sessions only
  desktop().openWindow("hidden", 2001, SWL_INVISIBLE);
  desktop().openWindow("shown", 2002);
  porlen.tick();
  std::vector<RecordSeen> records = porlen.records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].attributes & CRA_FILTERED, ULONG(CRA_FILTERED));
  EXPECT_EQ(records[2].attributes & CRA_FILTERED, 0u);
}

// Should every record go, the container stays empty: the refresh adds nothing to an empty one.
TEST_F(SwitchList, AnEmptiedContainerStaysEmpty) {
  desktop().openWindow("One", 2001);
  porlen.start();
  porlen.onProgram([]() {
    for (SessionRecord* r = firstSessionRecord(hwndContainer); r != nullptr; r = firstSessionRecord(hwndContainer)) {
      PRECORDCORE rc = &r->recordCore;
      WinSendMsg(hwndContainer, CM_REMOVERECORD, MPFROMP(&rc), MPFROM2SHORT(1, CMA_FREE));
    }
  });
  desktop().openWindow("Two", 2002);
  porlen.tick(2);
  EXPECT_TRUE(porlen.records().empty());
}

// The snapshot heap grows with the list: past the 999 entries its first size holds, every
// window is listed and counted in the title. When the list shrinks the heap gives the memory
// back, and a list that hovers around one size does not make it anew at every tick.
TEST_F(SwitchList, TheHeapGrowsWithTheListAndShrinksAfterIt) {
  std::vector<HWND> windows;
  for (int i = 0; i < 1499; i++) windows.push_back(desktop().openWindow("w" + std::to_string(i), 3000 + i));
  porlen.start();
  porlen.tick();
  EXPECT_FALSE(porlen.ended());
  std::vector<RecordSeen> records = porlen.records();
  ASSERT_EQ(records.size(), 1500u);  // 1499 windows and the program's own
  EXPECT_EQ(records.front().title, "w0");
  EXPECT_EQ(records[1498].title, "w1498");
  EXPECT_EQ(currentSnapshot.count, 1500u);
  EXPECT_EQ(porlen.title().rfind("Porlen.1500 ", 0), 0u) << porlen.title();
  const ULONG grown = snapshotHeapSize;
  EXPECT_GE(grown, SNAPSHOT_SIZE(1500));

  for (int i = 0; i < 1000; i++) desktop().closeWindow(windows[i]);
  porlen.tick();
  EXPECT_EQ(porlen.records().size(), 500u);
  EXPECT_EQ(snapshotHeapSize, grown);  // 500 entries still need more than a quarter of it
  for (int i = 1000; i < 1499; i++) desktop().closeWindow(windows[i]);
  porlen.tick();
  records = porlen.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.front().window, hwndFrame);
  EXPECT_EQ(snapshotHeapSize, SNAPSHOT_HEAP_SIZE);
  EXPECT_EQ(porlen.title().rfind("Porlen.1 ", 0), 0u) << porlen.title();
  EXPECT_EQ(porlen.close(), 1);
}

}  // namespace
