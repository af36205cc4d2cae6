// The refresh on tables of churn: after every tick the records must be exactly
// those of a plain model of the refresh rules, walked the slow and obvious way
// (every record against every entry, starting over after each removal), in the
// same item order and with the same titles. The tables mix what makes the rules
// subtle: several entries of one window, entries without a switch handle, a
// window that gets a new handle, retitles, and reordered lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "porlen_harness.h"

using namespace porlen_test;
using headless::desktop;

namespace {

struct ModelRecord {
  HWND window;
  HSWITCH handle;
  std::string title;
};

// A title as the switch list carries it (ASCII here): cut to its field, less
// the terminating zero.
std::string cut(const std::string &title) {
  return title.substr(0, std::min(title.size(), sizeof(SWCNTRL::szSwtitle) - 1));
}

// The refresh rules over whole lists, quadratic on purpose.
void modelRefresh(std::vector<ModelRecord> &records, const std::vector<headless::Entry> &entries) {
  auto firstRecordOf = [&](HWND w) -> ModelRecord * {
    for (ModelRecord &r : records)
      if (r.window == w) return &r;
    return nullptr;
  };
  for (size_t i = 0; i < records.size();) {
    ModelRecord &r = records[i];
    bool keep = false;
    if (r.handle != 0) {
      for (const headless::Entry &e : entries) {
        if (e.hswitch == 0 || e.hwnd != r.window) continue;
        if (e.hswitch == r.handle && cut(e.title) != r.title) firstRecordOf(r.window)->title = cut(e.title);
        keep = true;
        break;
      }
    }
    if (keep) {
      i++;
    } else {
      records.erase(records.begin() + long(i));
      i = 0;
    }
  }
  if (records.empty()) return;
  for (const headless::Entry &e : entries) {
    if (firstRecordOf(e.hwnd) != nullptr || e.hswitch == 0) continue;
    records.push_back({e.hwnd, e.hswitch, cut(e.title)});
  }
}

std::vector<ModelRecord> seen(Porlen &porlen) {
  std::vector<ModelRecord> out;
  for (const RecordSeen &r : porlen.records()) out.push_back({r.window, r.switchHandle, r.title});
  return out;
}

std::string describe(const std::vector<ModelRecord> &records) {
  std::string out;
  for (const ModelRecord &r : records)
    out += std::to_string(r.window) + "/" + std::to_string(r.handle) + " '" + r.title + "'\n";
  return out;
}

class RefreshChurn : public testing::TestWithParam<unsigned> {
 protected:
  ScratchDirectory scratch;
  Porlen porlen;
  std::vector<HWND> windows;
  int made = 0;

  HWND someWindow(std::mt19937 &random) {
    return windows[std::uniform_int_distribution<size_t>(0, windows.size() - 1)(random)];
  }

  // One random change of the desktop's list.
  void change(std::mt19937 &random) {
    std::vector<headless::Entry> &entries = desktop().entries();
    switch (std::uniform_int_distribution<int>(0, 8)(random)) {
      case 0:
      case 1:
        windows.push_back(desktop().openWindow("Window " + std::to_string(made), PID(3000 + made)));
        made++;
        break;
      case 2:
        if (windows.size() > 2) {
          HWND w = someWindow(random);
          desktop().closeWindow(w);
          windows.erase(std::find(windows.begin(), windows.end(), w));
        }
        break;
      case 3:  // a retitle, long ones cut to the record's buffer
        desktop().setTitle(someWindow(random), std::string(size_t(random() % 90), char('a' + random() % 26)));
        break;
      case 4: {  // another entry of a window, with a title of its own
        headless::Entry e;
        e.hwnd = someWindow(random);
        e.title = "Second " + std::to_string(made++);
        desktop().addEntry(e);
        break;
      }
      case 5: {  // an entry without a switch handle
        headless::Entry e;
        e.hwnd = random() % 2 ? someWindow(random) : headless::kForeignWindowBase + 0x7000 + ULONG(made);
        made++;
        e.title = "No handle";
        desktop().addEntry(e, false);
        break;
      }
      case 6: {  // an entry leaves (a window may keep another one)
        size_t i = std::uniform_int_distribution<size_t>(0, entries.size() - 1)(random);
        if (entries[i].hwnd < headless::kForeignWindowBase) break;  // the program's own frame stays
        entries.erase(entries.begin() + long(i));
        break;
      }
      case 7: {  // a window gets a new switch handle: its entry leaves and another
                 // comes
        HWND w = someWindow(random);
        for (size_t i = 0; i < entries.size(); i++) {
          if (entries[i].hwnd != w || entries[i].hswitch == 0) continue;
          headless::Entry e = entries[i];
          entries.erase(entries.begin() + long(i));
          desktop().addEntry(e);
          break;
        }
        break;
      }
      case 8: std::shuffle(entries.begin(), entries.end(), random); break;
    }
  }
};

TEST_P(RefreshChurn, RecordsFollowTheRulesInTheSameOrder) {
  std::mt19937 random(GetParam());
  for (int i = 0; i < 12; i++) windows.push_back(desktop().openWindow("Start " + std::to_string(i), PID(2000 + i)));
  headless::Entry shared;
  shared.hwnd = windows[3];
  shared.title = "Shared at start";
  desktop().addEntry(shared);
  porlen.start();

  std::vector<ModelRecord> model;
  for (const headless::Entry &e : desktop().entries())
    if (e.hswitch != 0) model.push_back({e.hwnd, e.hswitch, cut(e.title)});
  ASSERT_EQ(describe(seen(porlen)), describe(model));

  for (int tick = 0; tick < 80; tick++) {
    const int changes = std::uniform_int_distribution<int>(0, 4)(random);
    for (int c = 0; c < changes; c++) change(random);
    // The refresh compares against the list as it was when the tick began: the
    // program's own title is written after its snapshot.
    const std::vector<headless::Entry> before = desktop().entries();
    porlen.tick();
    modelRefresh(model, before);
    ASSERT_EQ(describe(seen(porlen)), describe(model)) << "seed " << GetParam() << ", tick " << tick;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RefreshChurn, testing::Values(1u, 2u, 3u, 17u, 2024u));

}  // namespace
