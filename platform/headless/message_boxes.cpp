// Message boxes as the headless screen shows them: their record, and answers given by the test.
#include <cstdio>

#include "core/message_box.h"
#include "headless/headless_state.h"

namespace headless::detail {

void refreshMessageBoxes() {
  for (MessageBoxShown& box : state().boxes) {
    if (box.answered) continue;
    pmx::MessageBoxDetails d;
    if (!pmx::messageBoxDetails(box.hwnd, &d)) continue;
    box.parent = d.parent;
    box.owner = d.owner;
    box.caption = d.caption;
    box.text = d.text;
    box.style = d.style;
    box.idWindow = d.idWindow;
    box.answered = d.answered;
    box.answer = d.answer;
  }
}

HWND openMessageBox() {
  const auto& boxes = state().boxes;
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
    pmx::MessageBoxDetails d;
    if (!it->answered && pmx::messageBoxDetails(it->hwnd, &d) && !d.answered) return it->hwnd;
  }
  return NULLHANDLE;
}

bool applyScriptedAnswer() {
  State& s = state();
  if (s.scriptedAnswers.empty()) return false;
  HWND box = openMessageBox();
  if (!box) return false;
  ULONG answer = s.scriptedAnswers.front();
  s.scriptedAnswers.pop_front();
  if (!pmx::answerMessageBox(box, answer))
    std::fprintf(stderr, "headless: scripted answer %lu is not a button of the open message box; dropped\n",
                 static_cast<unsigned long>(answer));
  refreshMessageBoxes();
  return true;
}

}  // namespace headless::detail

namespace headless {

const std::vector<MessageBoxShown>& messageBoxes() {
  detail::refreshMessageBoxes();
  return detail::state().boxes;
}

void scriptMessageBoxAnswer(ULONG mbid) { detail::state().scriptedAnswers.push_back(mbid); }

bool answerMessageBox(ULONG mbid) {
  HWND box = detail::openMessageBox();
  if (!box) return false;
  bool ok = false;
  runOnProgram([&] {
    ok = pmx::answerMessageBox(box, mbid);
    detail::refreshMessageBoxes();
  });
  return ok;
}

bool messageBoxOpen() { return detail::openMessageBox() != NULLHANDLE; }

}  // namespace headless
