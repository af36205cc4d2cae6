// Windows' processes from sway's tree: the views read from a GET_TREE answer, and a process
// given to a window only where one view alone matches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sway_ipc.h"

namespace {

using pmx::wl::parseSwayTree;
using pmx::wl::SwayView;
using pmx::wl::swayViewPid;

// The shape of sway's answer, cut down: the root, an output, a workspace with a tiled view, a
// nested container, a floating Xwayland view (class, no app_id), and a view with no pid yet.
const char kTree[] = R"({"id":1,"type":"root","name":"root","nodes":[
  {"id":3,"type":"output","name":"HEADLESS-1","nodes":[
    {"id":4,"type":"workspace","name":"1","nodes":[
      {"id":5,"type":"con","name":"mail","pid":101,"app_id":"term","nodes":[]},
      {"id":6,"type":"con","name":null,"nodes":[
        {"id":7,"type":"con","name":"mail","pid":102,"app_id":"term","nodes":[]},
        {"id":8,"type":"con","name":"notes\u0007","pid":103,"app_id":"editor","nodes":[]}]}],
     "floating_nodes":[
      {"id":9,"type":"floating_con","name":"xterm","pid":104,"app_id":null,
       "window_properties":{"class":"XTerm"},"nodes":[]},
      {"id":10,"type":"floating_con","name":"starting","app_id":"slow","nodes":[]}]}]}]})";

TEST(SwayTree, ViewsAreReadWithTheirProcessesNamesAndTitles) {
  std::vector<SwayView> views;
  ASSERT_TRUE(parseSwayTree(kTree, &views));
  ASSERT_EQ(views.size(), 4u);
  EXPECT_EQ(views[0].pid, 101);
  EXPECT_EQ(views[1].pid, 102);
  EXPECT_EQ(views[2].title, "notes ") << "titles are made safe as the list's are";
  EXPECT_EQ(views[3].appId, "XTerm") << "an Xwayland view is matched by its class";
  EXPECT_EQ(views[3].pid, 104);
}

TEST(SwayTree, AProcessIsGivenOnlyWhereOneViewMatches) {
  std::vector<SwayView> views;
  ASSERT_TRUE(parseSwayTree(kTree, &views));
  struct {
    const char* appId;
    const char* title;
    pid_t pid;
  } cases[] = {
      {"editor", "notes ", 103}, {"XTerm", "xterm", 104}, {"term", "mail", 0},  // two views alike
      {"term", "other", 0},                                                     // none
      {"editor", "notes", 0},                                                   // the title must match whole
      {"slow", "starting", 0},                                                  // no process yet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.appId) + " / " + c.title);
    EXPECT_EQ(swayViewPid(views, c.appId, c.title), c.pid);
  }
}

TEST(SwayTree, AnswersThatAreNotATreeAreRefused) {
  const std::string bad[] = {
      "",
      "[]",
      "{\"nodes\":[",
      std::string(kTree) + "garbage",
      "{\"nodes\":[{\"pid\":-5,\"app_id\":\"a\",\"name\":\"b\"},{\"pid\":\"7\",\"app_id\":\"a\",\"name\":\"b\"},"
      "{\"pid\":99999999999,\"app_id\":\"a\",\"name\":\"b\"}]}",
  };
  for (size_t i = 0; i < std::size(bad); i++) {
    SCOPED_TRACE(i);
    std::vector<SwayView> views{{1, "stale", "stale"}};
    const bool ok = parseSwayTree(bad[i], &views);
    EXPECT_EQ(ok, i == std::size(bad) - 1) << "only the last is a tree";
    EXPECT_TRUE(views.empty()) << "no view from a bad answer, and no pid that is not one process's";
  }
}

}  // namespace
