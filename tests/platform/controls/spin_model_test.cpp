// The spin button model: limits, the current value, spinning at the limits, typed digits and how
// a query takes them, and the steps of a held arrow.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/spin_model.h"

using namespace pmx::controls;

namespace {

struct Step {
  const char* what;
  std::function<bool(SpinButtonModel&)> act;
  bool result;
  LONG value;
  std::string text;
};

void run(SpinButtonModel& m, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(s.act(m), s.result);
    EXPECT_EQ(m.value(), s.value);
    EXPECT_EQ(m.text(), s.text);
  }
}

TEST(SpinButtonModel, SpinsWithinTheLimits) {
  SpinButtonModel m(SPBS_MASTER | SPBS_NUMERICONLY | SPBS_FASTSPIN);
  run(m, {
             {"limits 0..99", [](auto& s) { return s.setLimits(99, 0); }, true, 0, "0"},
             {"set 7", [](auto& s) { return s.setValue(7); }, true, 7, "7"},
             {"up", [](auto& s) { return s.spin(1); }, true, 8, "8"},
             {"up 95", [](auto& s) { return s.spin(95); }, true, 99, "99"},
             {"up at the top", [](auto& s) { return s.spin(1); }, false, 99, "99"},
             {"down 200", [](auto& s) { return s.spin(-200); }, true, 0, "0"},
             {"down at the bottom", [](auto& s) { return s.spin(-1); }, false, 0, "0"},
             {"set above", [](auto& s) { return s.setValue(150); }, false, 99, "99"},
             {"set below", [](auto& s) { return s.setValue(-3); }, false, 0, "0"},
             {"inverted limits refused", [](auto& s) { return s.setLimits(0, 10); }, false, 0, "0"},
             {"narrower limits pull the value", [](auto& s) { return s.setLimits(20, 5); }, true, 5, "5"},
         });
  EXPECT_EQ(m.upper(), 20);
  EXPECT_EQ(m.lower(), 5);
}

TEST(SpinButtonModel, TypedDigitsReplaceThenExtendUpToTheLimitsWidth) {
  SpinButtonModel m(SPBS_MASTER | SPBS_NUMERICONLY);
  m.setLimits(99, 0);
  m.setValue(42);
  run(m, {
             {"first digit replaces", [](auto& s) { return s.type('7'); }, true, 42, "7"},
             {"a query takes it", [](auto& s) { return s.commit(SPBQ_UPDATEIFVALID); }, true, 7, "7"},
             {"second digit extends", [](auto& s) { return s.type('3'); }, true, 7, "73"},
             {"third refused: two digits are enough", [](auto& s) { return s.type('1'); }, false, 7, "73"},
             {"letter refused", [](auto& s) { return s.type('x'); }, false, 7, "73"},
             {"minus refused without negative limits", [](auto& s) { return s.type('-'); }, false, 7, "73"},
             {"query takes it", [](auto& s) { return s.commit(SPBQ_UPDATEIFVALID); }, true, 73, "73"},
             {"backspace shortens", [](auto& s) { return s.backspace(); }, true, 73, "7"},
             {"backspace to empty", [](auto& s) { return s.backspace(); }, true, 73, ""},
             {"empty is not valid", [](auto& s) { return s.commit(SPBQ_UPDATEIFVALID); }, false, 73, ""},
             {"always-update keeps an unreadable value", [](auto& s) { return s.commit(SPBQ_ALWAYSUPDATE); }, false, 73,
              "73"},
             {"spin drops typing", [](auto& s) { return s.spin(-1); }, true, 72, "72"},
         });
}

TEST(SpinButtonModel, QueryRulesForANumberOutsideTheLimits) {
  SpinButtonModel m(SPBS_MASTER | SPBS_NUMERICONLY);
  m.setLimits(50, 10);
  m.setValue(20);
  m.type('9');
  run(m, {
             {"do-not-update", [](auto& s) { return s.commit(SPBQ_DONOTUPDATE); }, false, 20, "9"},
             {"update-if-valid", [](auto& s) { return s.commit(SPBQ_UPDATEIFVALID); }, false, 20, "9"},
             {"always-update clamps", [](auto& s) { return s.commit(SPBQ_ALWAYSUPDATE); }, false, 10, "10"},
         });
}

TEST(SpinButtonModel, NegativeLimitsTakeASignInFrontAndZeroPadding) {
  SpinButtonModel m(SPBS_NUMERICONLY | SPBS_PADWITHZEROS);
  m.setLimits(100, -100);
  m.setValue(-7);
  EXPECT_EQ(m.text(), "-007");
  EXPECT_EQ(m.textLimit(), 4);
  EXPECT_TRUE(m.type('-'));
  EXPECT_FALSE(m.type('-'));
  EXPECT_TRUE(m.type('4'));
  EXPECT_TRUE(m.commit(SPBQ_UPDATEIFVALID));
  EXPECT_EQ(m.value(), -4);
  EXPECT_EQ(m.text(), "-004");
  SpinButtonModel ro(SPBS_NUMERICONLY | SPBS_READONLY);
  ro.setLimits(9, 0);
  EXPECT_FALSE(ro.type('5'));
  EXPECT_FALSE(ro.backspace());
}

TEST(SpinButtonModel, FastSpinSpeedsUpWhileTheArrowIsHeld) {
  SpinButtonModel slow(SPBS_MASTER), fast(SPBS_MASTER | SPBS_FASTSPIN);
  const struct {
    LONG repeats, slowStep, fastStep;
  } table[] = {{0, 1, 1}, {9, 1, 1}, {10, 1, 2}, {25, 1, 4}, {39, 1, 8}, {40, 1, 16}, {500, 1, 16}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.repeats);
    EXPECT_EQ(slow.stepForRepeat(row.repeats), row.slowStep);
    EXPECT_EQ(fast.stepForRepeat(row.repeats), row.fastStep);
  }
}

}  // namespace
