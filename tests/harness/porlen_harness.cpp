// The test harness: runs the program's real entry on the headless platform and reads back
// what the user would see.
#include "porlen_harness.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "activation/hook_contract.h"
#include "activation/hook_objects.h"
#include "activation/hot_key_dialog.h"
#include "app/startup.h"
#include "base/app_state.h"
#include "base/options.h"
#include "dialogs/extras_dialog.h"
#include "dos/object_scope.h"
#include "extras/extras.h"
#include "extras/extras_file.h"
#include "switchlist/container_views.h"
#include "switchlist/mru_order.h"
#include "switchlist/refresh.h"
#include "switchlist/selection.h"
#include "switchlist/session_record.h"
#include "switchlist/snapshot.h"
#include "switchlist/typed_text.h"

namespace porlen_test {

std::string builtBinDirectory() { return PORLEN_BIN_DIR; }
std::string builtProgramPath() { return builtBinDirectory() + "/porlen"; }

ScratchDirectory::ScratchDirectory() {
  char templ[] = "/tmp/porlen-test-XXXXXX";
  if (mkdtemp(templ) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool fileExists(const std::string& name) { return std::filesystem::exists(name); }

Bytes readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string namedObjectScope() { return "prog" + std::to_string(getpid()); }

// The headless driver, and named objects of this process's own: the program's semaphores and
// shared block never meet those of a test running beside this one, or of a Porlen the user runs.
static void installHeadlessOnce() {
  static bool installed = false;
  if (!installed) {
    headless::install();
    pmx::setNamedObjectScope(namedObjectScope().c_str());
  }
  installed = true;
}

StderrCapture::StderrCapture() {
  fflush(stderr);
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
  saved_ = dup(STDERR_FILENO);
  if (pipe_[1] >= 0) dup2(pipe_[1], STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
  restore();
  for (int fd : pipe_)
    if (fd >= 0) ::close(fd);
}

std::string StderrCapture::text() {
  restore();
  std::string out;
  char buffer[512];
  ssize_t n;
  while (pipe_[0] >= 0 && (n = read(pipe_[0], buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
  return out;
}

void StderrCapture::restore() {
  if (saved_ < 0) return;
  fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  saved_ = -1;
}

Porlen::Porlen(std::string programPath) : programPath_(std::move(programPath)) { installHeadlessOnce(); }

Porlen::~Porlen() {
  if (started_) {
    // End the run in order, so that teardown runs before the process does.
    for (int i = 0; i < 8 && !ended() && headless::messageBoxOpen(); i++) headless::answerMessageBox(MBID_OK);
    if (!ended() && hwndFrame != NULLHANDLE) close();
    headless::joinProgram();
  }
  // The next test in this process starts on an empty desktop, with the program's variables as a
  // new process has them. A program that would not end keeps both: nothing can start after it.
  if (headless::resetDesktop()) resetProgramState();
}

void Porlen::start() {
  started_ = true;
  fflush(stdout);
  FILE* capture = tmpfile();
  int savedStdout = dup(STDOUT_FILENO);
  dup2(fileno(capture), STDOUT_FILENO);
  std::string path = programPath_;
  headless::startProgram([path]() {
    std::vector<char> argv0(path.begin(), path.end());
    argv0.push_back('\0');
    char* argv[] = {argv0.data(), nullptr};
    return runProgram(1, argv);
  });
  fflush(stdout);
  dup2(savedStdout, STDOUT_FILENO);
  ::close(savedStdout);
  rewind(capture);
  output_.clear();
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof(buffer), capture)) > 0) output_.append(buffer, got);
  fclose(capture);
}

void Porlen::tick(int ticks) {
  for (int i = 0; i < ticks; i++) headless::advance(300);
}

void Porlen::advance(int64_t ms) { headless::advance(ms); }

void Porlen::onProgram(const std::function<void()>& work) { headless::runOnProgram(work); }

MRESULT Porlen::send(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MRESULT result = 0;
  headless::runOnProgram([&]() { result = WinSendMsg(hwnd, msg, mp1, mp2); });
  return result;
}

void Porlen::choose(USHORT command) {
  headless::runOnProgram(
      [command]() { WinPostMsg(hwndClient, WM_COMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_MENU, FALSE)); });
}

int Porlen::close() {
  HWND frame = hwndFrame;
  headless::runOnProgram([frame]() { pmx::deliverCloseRequest(frame); });
  return ended() ? headless::exitStatus() : -1;
}

bool Porlen::ended() const { return headless::programEnded(); }

std::string Porlen::title() const {
  const headless::TopLevelState* frame = headless::topLevel(hwndFrame);
  return frame != nullptr ? frame->title : std::string();
}

Placement Porlen::framePlacement() const {
  const headless::TopLevelState* frame = headless::topLevel(hwndFrame);
  if (frame == nullptr) return {};
  return {frame->x, frame->y, frame->cx, frame->cy};
}

bool Porlen::frameVisible() const {
  const headless::TopLevelState* frame = headless::topLevel(hwndFrame);
  return frame != nullptr && frame->state != pmx::ShowState::Hidden;
}

Placement Porlen::containerPlacement() {
  SWP swp{};
  onProgram([&]() { WinQueryWindowPos(hwndContainer, &swp); });
  return {swp.x, swp.y, swp.cx, swp.cy};
}

static std::string text(PCSZ s) { return s != nullptr ? std::string(s) : std::string(); }

std::vector<RecordSeen> Porlen::records() {
  std::vector<RecordSeen> seen;
  onProgram([&]() {
    for (SessionRecord* r = firstSessionRecord(hwndContainer); r != nullptr; r = nextSessionRecord(hwndContainer, r)) {
      RecordSeen s;
      s.pid = r->pid;
      s.sessionId = r->sessionId;
      s.visibility = r->visibility;
      s.visibilityText = text(r->visibilityText);
      s.programType = r->programType;
      s.typeText = text(r->typeText);
      s.switchHandle = r->switchHandle;
      s.window = r->window;
      s.title = text(r->title);
      s.flagged = r->flagged;
      s.attributes = r->recordCore.flRecordAttr;
      s.icon = r->recordCore.hptrIcon;
      s.iconText = text(r->recordCore.pszIcon);
      seen.push_back(s);
    }
  });
  return seen;
}

CNRINFO Porlen::containerInfo() {
  CNRINFO info{};
  onProgram([&]() { WinSendMsg(hwndContainer, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof(info))); });
  return info;
}

std::vector<FIELDINFO> Porlen::columns() {
  std::vector<FIELDINFO> seen;
  onProgram([&]() {
    PFIELDINFO field = (PFIELDINFO)WinSendMsg(hwndContainer, CM_QUERYDETAILFIELDINFO, MPVOID, MPFROMSHORT(CMA_FIRST));
    for (int guard = 0; field != nullptr && guard < 64; guard++) {
      seen.push_back(*field);
      field = (PFIELDINFO)WinSendMsg(hwndContainer, CM_QUERYDETAILFIELDINFO, MPFROMP(field), MPFROMSHORT(CMA_NEXT));
    }
  });
  return seen;
}

Bytes sharedBlockBytes() {
  PVOID block = nullptr;
  if (DosGetNamedSharedMem(&block, SHAREMEM_HOOK, PAG_READ) != NO_ERROR || block == nullptr) return {};
  Bytes bytes(static_cast<const uint8_t*>(block), static_cast<const uint8_t*>(block) + sizeof(HookSharedBlock));
  DosFreeMem(block);
  return bytes;
}

uint32_t readU32(const Bytes& bytes, size_t offset) {
  return uint32_t(bytes.at(offset)) | uint32_t(bytes.at(offset + 1)) << 8 | uint32_t(bytes.at(offset + 2)) << 16 |
         uint32_t(bytes.at(offset + 3)) << 24;
}

uint16_t readU16(const Bytes& bytes, size_t offset) { return uint16_t(bytes.at(offset) | bytes.at(offset + 1) << 8); }

void putU32(Bytes& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; i++) bytes.at(offset + i) = uint8_t(value >> (8 * i));
}

void putU16(Bytes& bytes, size_t offset, uint16_t value) {
  for (int i = 0; i < 2; i++) bytes.at(offset + i) = uint8_t(value >> (8 * i));
}

Bytes settingsFile(LONG x, LONG y, LONG cx, LONG cy, LONG splitBar, const void* options56) {
  Bytes bytes(100, 0);
  putU32(bytes, 4, uint32_t(cy));
  putU32(bytes, 8, uint32_t(cx));
  putU32(bytes, 12, uint32_t(y));
  putU32(bytes, 16, uint32_t(x));
  putU32(bytes, 36, uint32_t(splitBar));
  if (options56 != nullptr) memcpy(bytes.data() + 40, options56, 56);
  return bytes;
}

}  // namespace porlen_test
