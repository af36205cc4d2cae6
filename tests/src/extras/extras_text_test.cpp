// The text of porlen.conf without a file: what each kind of line sets and how it is classed, and
// that writing back keeps every line that is not the program's own byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "extras/extras_text.h"

namespace {

using namespace std::string_literals;

struct Parsed {
  Extras values;
  HotKeyCodes hotKey;
  std::vector<ExtrasLineKind> kinds;
  std::vector<std::string> lines;  // each line's bytes as the parser placed it
};

void collect(const ExtrasLine* line, const char* text, void* context) {
  Parsed* parsed = static_cast<Parsed*>(context);
  parsed->kinds.push_back(line->kind);
  parsed->lines.emplace_back(text + line->offset, line->length);
  EXPECT_EQ(line->lineNumber, parsed->kinds.size());
}

Parsed parse(const std::string& text) {
  Parsed parsed;
  resetExtras(&parsed.values);
  memset(&parsed.hotKey, 0, sizeof(parsed.hotKey));
  parseExtrasText(text.data(), ULONG(text.size()), &parsed.values, &parsed.hotKey, collect, &parsed);
  return parsed;
}

std::string format(const std::string& old, const Extras& values, const HotKeyCodes& hotKey) {
  ULONG length = 0;
  char* text = formatExtrasText(old.data(), ULONG(old.size()), &values, &hotKey, &length);
  EXPECT_NE(text, nullptr);
  std::string result(text, length);
  free(text);
  return result;
}

std::vector<int> codesOf(const HotKeyCodes& hotKey) {
  return std::vector<int>(hotKey.slots, hotKey.slots + hotKey.length);
}

Extras defaults() {
  Extras e;
  resetExtras(&e);
  return e;
}

HotKeyCodes noHotKey() {
  HotKeyCodes h;
  memset(&h, 0, sizeof(h));
  return h;
}

constexpr ExtrasLineKind BLANK = EXTRAS_LINE_BLANK, COMMENT = EXTRAS_LINE_COMMENT, SETTING = EXTRAS_LINE_SETTING,
                         DUPLICATE = EXTRAS_LINE_DUPLICATE, UNKNOWN = EXTRAS_LINE_UNKNOWN, BAD = EXTRAS_LINE_BAD_VALUE,
                         DAMAGED = EXTRAS_LINE_DAMAGED;

struct ParseCase {
  const char* name;
  std::string text;
  std::vector<ExtrasLineKind> kinds;
  // Expected values: the defaults with these changed.
  ULONG findAsYouType = 1;
  ListOrder order = LIST_ORDER_SWITCHLIST;
  ULONG activateOnCallUp = 0;
  DesktopScope desktops = DESKTOPS_ALL;
  ULONG followPointer = 0;
  std::vector<int> hotKey = {};
};

TEST(ExtrasText, EachKindOfLineIsClassedAndOnlyValidSettingsCount) {
  const std::string longValue(EXTRAS_MAX_LINE, 'x');
  const std::vector<ParseCase> cases = {
      {"empty text", "", {}},
      {"every key set, LF",
       "findAsYouType = off\norder = mru\nactivateOnCallUp = on\ndesktops = current\n"
       "followPointer = on\nhotKey = 29 56 25\n",
       {SETTING, SETTING, SETTING, SETTING, SETTING, SETTING},
       0,
       LIST_ORDER_MRU,
       1,
       DESKTOPS_CURRENT,
       1,
       {29, 56, 25}},
      {"CRLF line ends and no spaces",
       "order=mru\r\nhotKey=0x1d 0x38 0X19\r\n",
       {SETTING, SETTING},
       1,
       LIST_ORDER_MRU,
       0,
       DESKTOPS_ALL,
       0,
       {0x1d, 0x38, 0x19}},
      {"blanks and tabs around everything, no final newline",
       "  \t\n\t order \t=\t mru \t",
       {BLANK, SETTING},
       1,
       LIST_ORDER_MRU},
      {"comments, also indented, and ones that look like settings",
       "# order = mru\n   #x\n#\n",
       {COMMENT, COMMENT, COMMENT}},
      {"a later setting of a key wins",
       "order = mru\norder = switchlist\nfollowPointer = on\n",
       {SETTING, DUPLICATE, SETTING},
       1,
       LIST_ORDER_SWITCHLIST,
       0,
       DESKTOPS_ALL,
       1},
      {"a bad value neither counts nor hides a valid line",
       "order = sideways\norder = mru\ndesktops = On\n",
       {BAD, SETTING, BAD},
       1,
       LIST_ORDER_MRU},
      {"keys are spelt exactly",
       "FindAsYouType = off\nfind as you type = off\nhotkey = 1\n",
       {UNKNOWN, DAMAGED, UNKNOWN}},
      {"lines that are not key = value", "order\n= mru\n=\nplain words\n", {DAMAGED, DAMAGED, DAMAGED, DAMAGED}},
      {"an empty hot key clears it; an empty flag is bad",
       "hotKey = 29\nhotKey =\nfollowPointer =\n",
       {SETTING, DUPLICATE, BAD}},
      {"hot keys the dialog cannot record are refused",
       "hotKey = 1 2 3 4 5 6 7\nhotKey = 0\nhotKey = 256\nhotKey = 29 29\nhotKey = -1\nhotKey = 0x\nhotKey = 12a\n",
       {BAD, BAD, BAD, BAD, BAD, BAD, BAD}},
      {"six codes is the most",
       "hotKey = 1 2 3 4 5 6\n",
       {SETTING},
       1,
       LIST_ORDER_SWITCHLIST,
       0,
       DESKTOPS_ALL,
       0,
       {1, 2, 3, 4, 5, 6}},
      {"a NUL byte damages its line only",
       "order = mru\0x\nfollowPointer = on\n"s,
       {DAMAGED, SETTING},
       1,
       LIST_ORDER_SWITCHLIST,
       0,
       DESKTOPS_ALL,
       1},
      {"an over-long line is damaged, the longest allowed is read",
       "followPointer = o" + longValue + "\n" + "order = mru" + std::string(EXTRAS_MAX_LINE - 11, ' ') + "\r\n",
       {DAMAGED, SETTING},
       1,
       LIST_ORDER_MRU},
      {"a lone CR is part of its line", "order = mru\rfollowPointer = on\n", {BAD}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed parsed = parse(c.text);
    EXPECT_EQ(parsed.kinds, c.kinds);
    EXPECT_EQ(parsed.values.findAsYouType, c.findAsYouType);
    EXPECT_EQ(parsed.values.order, c.order);
    EXPECT_EQ(parsed.values.activateOnCallUp, c.activateOnCallUp);
    EXPECT_EQ(parsed.values.desktops, c.desktops);
    EXPECT_EQ(parsed.values.followPointer, c.followPointer);
    EXPECT_EQ(codesOf(parsed.hotKey), c.hotKey);
  }
}

TEST(ExtrasText, WhatNoValidLineSetsKeepsTheValueItCameWith) {
  Extras values = defaults();
  values.order = LIST_ORDER_MRU;
  HotKeyCodes hotKey = noHotKey();
  hotKey.length = 2;
  hotKey.slots[0] = 29;
  hotKey.slots[1] = 56;
  const std::string text = "order = nonsense\nhotKey = 300\n";
  parseExtrasText(text.data(), ULONG(text.size()), &values, &hotKey, nullptr, nullptr);
  EXPECT_EQ(values.order, LIST_ORDER_MRU);
  EXPECT_EQ(codesOf(hotKey), (std::vector<int>{29, 56}));
}

TEST(ExtrasText, AHugeTextIsReadLineByLine) {
  // 20000 lines: comments, unknown keys and damaged lines, with the one setting at the very end.
  std::string text;
  for (int i = 0; i < 20000; ++i) text += i % 3 == 0 ? "# note\n" : i % 3 == 1 ? "other = 1\n" : "junk\n";
  text += "desktops = current";
  const Parsed parsed = parse(text);
  ASSERT_EQ(parsed.kinds.size(), 20001u);
  EXPECT_EQ(parsed.kinds.back(), SETTING);
  EXPECT_EQ(parsed.values.desktops, DESKTOPS_CURRENT);
  // Written back unchanged but for the keys appended after it.
  const std::string written = format(text, parsed.values, parsed.hotKey);
  EXPECT_EQ(written.substr(0, text.size()), text);
}

TEST(ExtrasText, ANewFileListsEveryKeyInAFixedOrderAndReadsBackTheSame) {
  Extras values = defaults();
  values.findAsYouType = 0;
  values.desktops = DESKTOPS_CURRENT;
  HotKeyCodes hotKey = noHotKey();
  hotKey.length = 3;
  hotKey.slots[0] = 29, hotKey.slots[1] = 56, hotKey.slots[2] = 25;
  hotKey.slots[3] = 77;  // past the length: not written
  const std::string written = format("", values, hotKey);
  const std::string settings = written.substr(written.find('\n') + 1);
  EXPECT_EQ(written[0], '#');
  EXPECT_EQ(settings,
            "findAsYouType = off\norder = switchlist\nactivateOnCallUp = off\ndesktops = current\n"
            "followPointer = off\nhotKey = 29 56 25\n");
  const Parsed back = parse(written);
  EXPECT_EQ(memcmp(&back.values, &values, sizeof(values)), 0);
  EXPECT_EQ(codesOf(back.hotKey), (std::vector<int>{29, 56, 25}));
  // Writing again changes nothing: the order is stable.
  EXPECT_EQ(format(written, back.values, back.hotKey), written);
  // An empty hot key is written as an empty value.
  EXPECT_NE(format("", values, noHotKey()).find("\nhotKey =\n"), std::string::npos);
}

TEST(ExtrasText, WritingKeepsEveryLineNotTheProgramsOwnByteForByte) {
  const std::string nul = "bad\0line\n"s;
  const std::string longLine = "followPointer = " + std::string(EXTRAS_MAX_LINE, 'o') + "\n";
  const std::string old =
      "# my settings\r\n"
      "\n"
      "  order =   mru  \r\n"
      "futureKey = some value \t\n"
      "order = switchlist\n"
      "desktops = sometimes\n" +
      nul + longLine +
      "  # indented comment\n"
      "findAsYouType=off";  // no final newline
  Parsed parsed = parse(old);
  ASSERT_EQ(parsed.kinds, (std::vector<ExtrasLineKind>{COMMENT, BLANK, SETTING, UNKNOWN, DUPLICATE, BAD, DAMAGED,
                                                       DAMAGED, COMMENT, SETTING}));
  EXPECT_EQ(parsed.values.order, LIST_ORDER_SWITCHLIST);

  parsed.values.order = LIST_ORDER_MRU;
  parsed.values.findAsYouType = 1;
  HotKeyCodes hotKey = noHotKey();
  hotKey.length = 1;
  hotKey.slots[0] = 88;
  const std::string written = format(old, parsed.values, hotKey);
  // Each setting on the line that set it (CRLF kept), the duplicate gone, the damaged and bad
  // lines as they were, the keys without a valid line after them in the fixed order.
  EXPECT_EQ(written,
            "# my settings\r\n"
            "\n"
            "order = mru\r\n"
            "futureKey = some value \t\n"
            "desktops = sometimes\n" +
                nul + longLine +
                "  # indented comment\n"
                "findAsYouType = on\n"
                "activateOnCallUp = off\n"
                "desktops = all\n"
                "followPointer = off\n"
                "hotKey = 88\n");
  // Read again, the kept bad line still warns and the appended one gives the value.
  const Parsed back = parse(written);
  EXPECT_EQ(back.values.order, LIST_ORDER_MRU);
  EXPECT_EQ(back.values.desktops, DESKTOPS_ALL);
  EXPECT_EQ(codesOf(back.hotKey), std::vector<int>{88});
  EXPECT_EQ(format(written, back.values, back.hotKey), written);
}

TEST(ExtrasText, KeyNamesAreTheOnesOtherPartsRead) {
  const std::vector<std::string> names = {"findAsYouType", "order",         "activateOnCallUp",
                                          "desktops",      "followPointer", "hotKey"};
  for (int key = 0; key < EXTRAS_KEY_COUNT; ++key) EXPECT_EQ(extrasKeyName(ExtrasKey(key)), names[key]);
  EXPECT_STREQ(extrasKeyName(EXTRAS_KEY_NONE), "");
}

}  // namespace
