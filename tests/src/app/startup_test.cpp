// Start-up and shutdown: where the hook library is looked for, the missing-library box, the
// first placement and title, and the normal end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "activation/hook_contract.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "base/app_state.h"
#include "porlen_harness.h"
#include "switchlist/container_views.h"

using namespace porlen_test;

namespace {

std::string captureStdout(const std::function<void()>& work) {
  testing::internal::CaptureStdout();
  work();
  return testing::internal::GetCapturedStdout();
}

struct LibraryPathCase {
  const char* programPath;
  std::string libraryPath;
};

class HookLibraryPath : public testing::TestWithParam<LibraryPathCase> {};

// The library is looked for beside the program, whichever separator the path uses; the trace
// names the path that was tried.
TEST_P(HookLibraryPath, IsBuiltFromTheProgramsDirectory) {
  const LibraryPathCase& c = GetParam();
  std::string out = captureStdout([&]() { loadHookLibrary(c.programPath); });
  EXPECT_EQ(std::string(hookLibraryPath), c.libraryPath);
  EXPECT_EQ(out, "\n<<" + c.libraryPath + ">>\n");
  EXPECT_EQ(hookLibraryMissing, hmodHook == NULLHANDLE ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, HookLibraryPath,
    testing::Values(LibraryPathCase{"D:\\UTIL\\X.EXE", "D:\\UTIL\\vantrel.dll"},
                    LibraryPathCase{"/opt/porlen/porlen", "/opt/porlen/vantrel.dll"},
                    LibraryPathCase{"porlen", "vantrel.dll"},
                    LibraryPathCase{"C:/tools\\bin/x.exe", "C:/tools\\bin/vantrel.dll"},
                    LibraryPathCase{"/opt/dir\\with\\backslashes/porlen", "/opt/dir\\with\\backslashes/vantrel.dll"},
                    LibraryPathCase{"/", "/vantrel.dll"}, LibraryPathCase{nullptr, "vantrel.dll"}));

TEST(HookLibraryPathMissing, ALibraryThatIsNotThereIsMissing) {
  captureStdout([]() { loadHookLibrary("/nonexistent-porlen-dir/porlen"); });
  EXPECT_EQ(hmodHook, NULLHANDLE);
  EXPECT_EQ(hookLibraryMissing, 1u);
}

// The path buffer holds 256 bytes: a directory of 244 characters still leaves room for the
// name and its zero; one more and the library counts as missing, nothing is loaded and the
// trace shows an empty path.
TEST(HookLibraryPathLength, FillsTheBufferExactlyOrCountsAsMissing) {
  std::string fits = "/" + std::string(242, 'd') + "/";
  ASSERT_EQ(fits.size(), 244u);
  captureStdout([&]() { loadHookLibrary((fits + "porlen").c_str()); });
  EXPECT_EQ(std::string(hookLibraryPath), fits + "vantrel.dll");
  EXPECT_EQ(strlen(hookLibraryPath), 255u);

  std::string tooLong = "/" + std::string(243, 'd') + "/";
  std::string out = captureStdout([&]() { loadHookLibrary((tooLong + "porlen").c_str()); });
  EXPECT_EQ(std::string(hookLibraryPath), "");
  EXPECT_EQ(out, "\n<<>>\n");
  EXPECT_EQ(hmodHook, NULLHANDLE);
  EXPECT_EQ(hookLibraryMissing, 1u);

  std::string huge(5000, 'x');
  captureStdout([&]() { loadHookLibrary(("/" + huge + "/porlen").c_str()); });
  EXPECT_EQ(hookLibraryMissing, 1u);
  // A long file name in a short directory is fine: only the directory is kept.
  captureStdout([&]() { loadHookLibrary(("/opt/" + huge).c_str()); });
  EXPECT_EQ(std::string(hookLibraryPath), "/opt/vantrel.dll");
}

class Startup : public testing::Test {
 protected:
  ScratchDirectory scratch;
};

TEST_F(Startup, FindsTheBuiltLibraryAndTracesItsPath) {
  Porlen porlen;
  porlen.start();
  EXPECT_EQ(porlen.output(), "\n<<" + builtBinDirectory() + "/vantrel.dll>>\n");
  EXPECT_NE(hmodHook, NULLHANDLE);
  EXPECT_EQ(hookLibraryMissing, 0u);
  EXPECT_NE(pfnHookPreAccel, nullptr);
  EXPECT_NE(pfnHookInPut, nullptr);
  EXPECT_TRUE(headless::messageBoxes().empty());
}

TEST_F(Startup, WithoutSettingsUsesTheDefaultPlacementAndSplitBar) {
  headless::desktop().openWindow("Editor", 2001);
  headless::desktop().openWindow("Terminal", 2002);
  Porlen porlen;
  porlen.start();

  Placement frame = porlen.framePlacement();
  EXPECT_EQ(frame.x, 100);
  EXPECT_EQ(frame.y, 100);
  EXPECT_EQ(frame.cx, 600);
  EXPECT_EQ(frame.cy, 300);
  EXPECT_TRUE(porlen.frameVisible());
  EXPECT_EQ(splitBarX, 500);  // not half the width
  EXPECT_EQ(porlen.containerInfo().xVertSplitbar, 500);
  Placement container = porlen.containerPlacement();
  EXPECT_EQ(container.x, 0);
  EXPECT_EQ(container.y, 0);
  EXPECT_EQ(container.cx, 592);
  EXPECT_EQ(container.cy, 275);
}

// The first placement already refreshes through WM_SIZE, but the title stays until the first
// tick after the loop has started; the fill inserts each entry once, the program's own too.
TEST_F(Startup, TitleStaysUntilTheFirstTickAndEveryEntryIsListedOnce) {
  HWND editor = headless::desktop().openWindow("Editor", 2001);
  headless::desktop().openWindow("Hidden", 2002, SWL_INVISIBLE);
  Porlen porlen;
  porlen.start();
  EXPECT_EQ(porlen.title(), "Porlen");

  std::vector<RecordSeen> records = porlen.records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].window, editor);
  EXPECT_EQ(records[0].title, "Editor");
  EXPECT_EQ(records[1].title, "Hidden");
  EXPECT_EQ(records[2].window, hwndFrame);
  EXPECT_EQ(records[2].title, "Porlen");

  porlen.advance(299);
  EXPECT_EQ(porlen.title(), "Porlen");
  porlen.advance(1);
  EXPECT_EQ(porlen.title(), "Porlen.3 active(1 invisible).");
  EXPECT_EQ(porlen.records().size(), 3u);
}

// Without the library, the box comes while the frame is being created (before it is shown or
// even returned), and start-up goes on when it is answered, without hooks.
TEST_F(Startup, MissingLibraryShowsTheBoxBeforeTheFrameAndGoesOn) {
  headless::desktop().openWindow("Editor", 2001);
  Porlen porlen(scratch.path() + "/porlen");
  porlen.start();

  EXPECT_EQ(porlen.output(), "\n<<" + scratch.path() + "/vantrel.dll>>\n");
  ASSERT_TRUE(headless::messageBoxOpen());
  EXPECT_EQ(hwndFrame, NULLHANDLE);  // still inside WinCreateStdWindow
  ASSERT_EQ(headless::messageBoxes().size(), 1u);
  const headless::MessageBoxShown& box = headless::messageBoxes()[0];
  EXPECT_EQ(box.caption, "File Not Found.");
  EXPECT_EQ(box.text,
            "  File vantrel.dll cannot be found.\n"
            "  It should be in the current working directory of the prln.exe.\n"
            "  Hooks are inoperative.");
  EXPECT_EQ(box.style, ULONG(MB_OK | MB_MOVEABLE));
  EXPECT_EQ(box.parent, HWND_DESKTOP);
  EXPECT_EQ(box.owner, HWND_DESKTOP);
  EXPECT_EQ(box.idWindow, 0u);

  ASSERT_TRUE(headless::answerMessageBox(MBID_OK));
  ASSERT_NE(hwndFrame, NULLHANDLE);
  EXPECT_TRUE(porlen.frameVisible());
  EXPECT_EQ(hookLibraryMissing, 1u);
  EXPECT_EQ(hmodHook, NULLHANDLE);
  EXPECT_EQ(pfnHookPreAccel, nullptr);
  EXPECT_EQ(pfnHookInPut, nullptr);
  porlen.tick();
  EXPECT_EQ(porlen.title(), "Porlen.2 active(0 invisible).");
  EXPECT_EQ(porlen.records().size(), 2u);
  EXPECT_EQ(headless::messageBoxes().size(), 1u);  // once per start
  EXPECT_EQ(porlen.close(), 1);
}

TEST_F(Startup, ANormalCloseEndsWithStatusOneAndWritesTheFile) {
  Porlen porlen;
  porlen.start();
  porlen.tick();
  EXPECT_FALSE(fileExists("prln.ini"));
  EXPECT_EQ(porlen.close(), 1);
  EXPECT_TRUE(porlen.ended());
  Bytes file = readFile("prln.ini");
  ASSERT_EQ(file.size(), 100u);
  EXPECT_EQ(readU32(file, 4), 300u);   // cy
  EXPECT_EQ(readU32(file, 8), 600u);   // cx
  EXPECT_EQ(readU32(file, 12), 100u);  // y
  EXPECT_EQ(readU32(file, 16), 100u);  // x
  EXPECT_EQ(readU32(file, 36), 500u);  // split bar
  // The library was freed once, at the client's destruction.
  EXPECT_EQ(hmodHook, NULLHANDLE);
}

}  // namespace

namespace {

// Why the hot key and the hot corner will not work is said on standard error, beside the box that
// only says the library is missing: a file that is no library (the loader's reason) and a library
// without the hook exports (the ones it lacks).
struct LibraryProblem {
  const char* name;
  std::function<void(const std::string& path)> plant;  // puts `path` (vantrel.dll) in place
  const char* says;
  bool box;  // the missing-library box
};

class HookLibraryProblems : public testing::TestWithParam<LibraryProblem> {
 protected:
  ScratchDirectory scratch;
};

TEST_P(HookLibraryProblems, SayWhyOnStandardError) {
  const LibraryProblem& c = GetParam();
  ASSERT_EQ(mkdir("bin", 0700), 0);
  const std::string dir = scratch.path() + "/bin";
  c.plant(dir + "/vantrel.dll");
  Porlen porlen(dir + "/porlen");
  StderrCapture err;
  porlen.start();
  const std::string said = err.text();
  EXPECT_NE(said.find(c.says), std::string::npos) << said;
  EXPECT_EQ(said.find("porlen: "), said.rfind("porlen: ")) << "one line: " << said;
  EXPECT_EQ(headless::messageBoxes().size(), c.box ? 1u : 0u);
  if (c.box) {
    EXPECT_EQ(headless::messageBoxes()[0].text, MISSING_LIBRARY_TEXT);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HookLibraryProblems,
    testing::Values(LibraryProblem{"Missing", [](const std::string&) {}, "cannot load the hook library", true},
                    LibraryProblem{"NotALibrary",
                                   [](const std::string& path) {
                                     writeFile(path, Bytes{'n', 'o', 't', ' ', 'E', 'L', 'F'});
                                   },
                                   "vantrel.dll: ", true},
                    LibraryProblem{
                        "WithoutTheHooks",
                        [](const std::string& path) { std::filesystem::copy_file(PARTIAL_HOOK_LIBRARY, path); },
                        "lacks hookPreAccel, hookInPut", false}),
    [](const testing::TestParamInfo<LibraryProblem>& info) { return std::string(info.param.name); });

}  // namespace
