// Message sequences as data: a logging window procedure records every message it gets (sent
// or posted), and one check compares a table of expected steps with what happened.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pm/pm.h"

namespace pmtest {

enum class Via { Sent, Posted };

struct Step {
  std::string window;
  ULONG msg;
  Via via;
  bool operator==(const Step& o) const { return window == o.window && msg == o.msg && via == o.via; }
};

inline const char* messageName(ULONG msg) {
  switch (msg) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_ENABLE: return "WM_ENABLE";
    case WM_SHOW: return "WM_SHOW";
    case WM_MOVE: return "WM_MOVE";
    case WM_SIZE: return "WM_SIZE";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_SETWINDOWPARAMS: return "WM_SETWINDOWPARAMS";
    case WM_QUERYWINDOWPARAMS: return "WM_QUERYWINDOWPARAMS";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_CONTROL: return "WM_CONTROL";
    case WM_PAINT: return "WM_PAINT";
    case WM_TIMER: return "WM_TIMER";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_QUIT: return "WM_QUIT";
    case WM_CHAR: return "WM_CHAR";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_BUTTON1DOWN: return "WM_BUTTON1DOWN";
    case WM_BUTTON1UP: return "WM_BUTTON1UP";
    case WM_BUTTON1DBLCLK: return "WM_BUTTON1DBLCLK";
    case WM_INITDLG: return "WM_INITDLG";
    case WM_QUERYICON: return "WM_QUERYICON";
    default: break;
  }
  static thread_local char buf[32];
  std::snprintf(buf, sizeof buf, "msg 0x%04lx", static_cast<unsigned long>(msg));
  return buf;
}

inline std::string describe(const Step& s) {
  return s.window + " " + messageName(s.msg) + (s.via == Via::Sent ? " sent" : " posted");
}

struct Record {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1, mp2;
  Via via;
};

// What a logged window does with one message instead of the default procedure.
using Reaction = std::function<MRESULT(HWND, MPARAM, MPARAM)>;

class MessageLog {
 public:
  static MessageLog& get() {
    static MessageLog log;
    return log;
  }
  void name(HWND hwnd, const std::string& n) { names_[hwnd] = n; }
  std::string nameOf(HWND hwnd) const {
    auto it = names_.find(hwnd);
    if (it != names_.end()) return it->second;
    std::ostringstream s;
    s << "0x" << std::hex << hwnd;
    return s.str();
  }
  // Reactions are keyed by window id, which a window has before its WM_CREATE.
  void react(ULONG id, ULONG msg, Reaction r) { reactions_[{id, msg}] = std::move(r); }
  void clear() { records_.clear(); }
  void reset() { *this = MessageLog(); }
  const std::vector<Record>& records() const { return records_; }

  std::vector<Step> steps(const std::set<ULONG>& only) const {
    std::vector<Step> out;
    for (const Record& r : records_)
      if (only.empty() || only.count(r.msg)) out.push_back(Step{nameOf(r.hwnd), r.msg, r.via});
    return out;
  }
  std::vector<Record> recordsOf(ULONG msg) const {
    std::vector<Record> out;
    for (const Record& r : records_)
      if (r.msg == msg) out.push_back(r);
    return out;
  }

  // Records a message without handling it (for procedures that log and go on themselves).
  void note(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Via via = (depth_ == 0 && dispatching_ && dispatching_->hwnd == hwnd && dispatching_->msg == msg) ? Via::Posted
                                                                                                      : Via::Sent;
    records_.push_back(Record{hwnd, msg, mp1, mp2, via});
  }

  MRESULT handle(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    note(hwnd, msg, mp1, mp2);
    ++depth_;
    MRESULT r;
    auto it = reactions_.find({WinQueryWindowUShort(hwnd, QWS_ID), msg});
    if (it != reactions_.end())
      r = it->second(hwnd, mp1, mp2);
    else if (auto f = fallbacks_.find(hwnd); f != fallbacks_.end())
      r = f->second(hwnd, msg, mp1, mp2);
    else
      r = WinDefWindowProc(hwnd, msg, mp1, mp2);
    --depth_;
    return r;
  }

  // Dispatches one fetched message, marking it as posted for the log.
  MRESULT dispatch(HAB hab, QMSG* q) {
    const QMSG* outer = dispatching_;
    int outerDepth = depth_;
    dispatching_ = q;
    depth_ = 0;
    MRESULT r = WinDispatchMsg(hab, q);
    dispatching_ = outer;
    depth_ = outerDepth;
    return r;
  }

  // Where a window's unhandled messages go instead of WinDefWindowProc (a subclassed window's
  // previous procedure).
  void fallback(HWND hwnd, PFNWP p) { fallbacks_[hwnd] = p; }

 private:
  std::map<HWND, std::string> names_;
  std::map<std::pair<ULONG, ULONG>, Reaction> reactions_;
  std::vector<Record> records_;
  const QMSG* dispatching_ = nullptr;
  int depth_ = 0;
  std::map<HWND, PFNWP> fallbacks_;
};

inline MRESULT EXPENTRY loggingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return MessageLog::get().handle(hwnd, msg, mp1, mp2);
}

// Fetches and dispatches everything that is queued now (posted messages and due timers).
inline int pump(HAB hab) {
  QMSG q;
  int n = 0;
  while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) {
    if (q.msg == WM_QUIT) break;
    MessageLog::get().dispatch(hab, &q);
    ++n;
  }
  return n;
}

// The one check: the logged steps (only the given messages, if any) against a table.
inline ::testing::AssertionResult sequenceIs(const std::vector<Step>& expected, const std::set<ULONG>& only = {}) {
  std::vector<Step> actual = MessageLog::get().steps(only);
  if (actual == expected) return ::testing::AssertionSuccess();
  std::ostringstream s;
  s << "\n  expected:";
  for (const Step& e : expected) s << "\n    " << describe(e);
  s << "\n  actual:";
  for (const Step& a : actual) s << "\n    " << describe(a);
  return ::testing::AssertionFailure() << s.str();
}

inline constexpr const char* kLogged = "pmtest.Logged";

}  // namespace pmtest
