// Driving the program's modeless dialogs in behaviour tests.
#include "dialog_driver.h"

#include <algorithm>

namespace porlen_test {

HWND openDialog(Porlen& porlen, ULONG id) {
  HWND dialog = NULLHANDLE;
  porlen.onProgram([&]() { dialog = WinWindowFromID(HWND_DESKTOP, id); });
  return dialog;
}

int switchEntriesTitled(const std::string& title) {
  int found = 0;
  for (const headless::Entry& entry : headless::desktop().entries()) found += entry.title == title;
  return found;
}

std::vector<std::string> listTexts(Porlen& porlen, HWND dialog, ULONG listId) {
  std::vector<std::string> texts;
  porlen.onProgram([&]() {
    SHORT count = SHORT1FROMMR(WinSendDlgItemMsg(dialog, listId, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (SHORT index = 0; index < count; index++) {
      char text[64] = {};
      WinSendDlgItemMsg(dialog, listId, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof(text)), MPFROMP(text));
      texts.push_back(text);
    }
  });
  return texts;
}

std::vector<int> listSelection(Porlen& porlen, HWND dialog, ULONG listId) {
  std::vector<int> selected;
  porlen.onProgram([&]() {
    SHORT index = LIT_FIRST;
    for (int guard = 0; guard < 64; guard++) {
      index = (SHORT)SHORT1FROMMR(WinSendDlgItemMsg(dialog, listId, LM_QUERYSELECTION, MPFROMSHORT(index), MPVOID));
      if (index == LIT_NONE) break;
      selected.push_back(index);
    }
  });
  return selected;
}

void selectItems(Porlen& porlen, HWND dialog, ULONG listId, const std::vector<std::string>& texts) {
  std::vector<std::string> items = listTexts(porlen, dialog, listId);
  porlen.onProgram([&]() {
    for (size_t index = 0; index < items.size(); index++) {
      BOOL select = std::find(texts.begin(), texts.end(), items[index]) != texts.end();
      WinSendDlgItemMsg(dialog, listId, LM_SELECTITEM, MPFROMSHORT(index), MPFROMSHORT(select));
    }
  });
}

void press(Porlen& porlen, HWND dialog, USHORT buttonId) {
  porlen.onProgram([&]() {
    HWND button = WinWindowFromID(dialog, buttonId);
    if (button != NULLHANDLE)
      WinSendMsg(button, BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
    else
      WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(buttonId), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
  });
}

}  // namespace porlen_test
