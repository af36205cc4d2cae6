// The core's modal message box as a driver sees it: what it shows, and answering it directly.
// The headless driver uses this to record message boxes and to give scripted answers.
#pragma once

#include <string>
#include <vector>

#include "driver.h"

namespace pmx {

struct MessageBoxDetails {
  HWND parent = NULLHANDLE;
  HWND owner = NULLHANDLE;
  std::string caption;
  std::string text;
  ULONG style = 0;
  ULONG idWindow = 0;
  std::vector<ULONG> buttons;  // MBID_* from left to right
  ULONG defaultButton = 0;     // MBID_* that Enter chooses at first
  bool answered = false;
  ULONG answer = 0;
};

// False if `box` is not an open message box.
bool messageBoxDetails(HWND box, MessageBoxDetails* out);
// Answers an open message box as if its button `mbid` had been pressed. False if `box` is not
// an open, unanswered message box or has no such button.
bool answerMessageBox(HWND box, ULONG mbid);

}  // namespace pmx
