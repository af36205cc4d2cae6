// A private headless sway for tests.
#include "sway_session.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace wltest {

namespace {

bool socketAnswers(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

// The first entry of `dir` whose name starts with `prefix` and is not a lock file.
std::string findEntry(const std::string& dir, const char* prefix) {
  std::string found;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.rfind(prefix, 0) == 0 && name.find(".lock") == std::string::npos) found = dir + "/" + name;
    }
    closedir(d);
  }
  return found;
}

}  // namespace

std::string missingTools() {
  for (const char* tool : {"sway", "swaymsg"})
    if (!testproc::onPath(tool)) return std::string(tool) + " is not installed";
  if (geteuid() == 0 && !getpwnam(kTestUser))
    return std::string("running as root needs the user ") + kTestUser + " (scripts/test creates it)";
  return "";
}

SwaySession::~SwaySession() { stop(); }

std::string SwaySession::start(const std::string& extraConfig) {
  if (std::string missing = missingTools(); !missing.empty()) return missing;
  if (geteuid() == 0) {
    const passwd* pw = getpwnam(kTestUser);
    uid_ = pw->pw_uid;
    gid_ = pw->pw_gid;
  }
  char dirTemplate[] = "/tmp/porlen-sway.XXXXXX";
  if (!mkdtemp(dirTemplate)) return std::string("mkdtemp: ") + strerror(errno);
  runtimeDir_ = dirTemplate;
  if (uid_ != uid_t(-1) && chown(runtimeDir_.c_str(), uid_, gid_) != 0) return "cannot give the runtime directory away";
  configPath_ = runtimeDir_ + "/config";
  {
    FILE* f = fopen(configPath_.c_str(), "w");
    if (!f) return "cannot write sway's configuration";
    fputs(
        "output HEADLESS-1 resolution 1024x768 position 0 0\n"
        "xwayland disable\n"
        "default_border normal\n"
        "focus_on_window_activation focus\n",
        f);
    fputs(extraConfig.c_str(), f);
    fclose(f);
    chmod(configPath_.c_str(), 0644);
  }
  // The sanitizer build's leak suppressions must be readable by the session's user too: its
  // processes read them at exit, and the build tree may sit where only root can enter.
  if (const char* lsan = getenv("LSAN_OPTIONS"); lsan && uid_ != uid_t(-1)) {
    std::string options = lsan;
    const size_t at = options.find("suppressions=");
    if (at != std::string::npos) {
      const size_t begin = at + 13, end = std::min(options.find(':', begin), options.size());
      const std::string from = options.substr(begin, end - begin), to = runtimeDir_ + "/lsan.supp";
      if (testproc::copyFile(from, to, 0644)) {
        options.replace(begin, end - begin, to);
        setenv("LSAN_OPTIONS", options.c_str(), 1);
      }
    }
  }
  setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
  setenv("WLR_BACKENDS", "headless", 1);
  setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
  setenv("WLR_RENDERER", "pixman", 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SWAYSOCK");
  unsetenv("DISPLAY");
  const std::string log = runtimeDir_ + "/sway.log";
  const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  sway_ = testproc::spawn("sway", {"-c", configPath_}, -1, logFd, uid_, nullptr, logFd);
  if (logFd >= 0) close(logFd);
  const int64_t deadline = monotonicMs() + 15000;
  while (monotonicMs() < deadline) {
    if (waitExit(sway_, 0) != -1) {
      sway_ = -1;
      return "sway ended at start (see " + log + ")";
    }
    socket_ = findEntry(runtimeDir_, "wayland-");
    ipcSocket_ = findEntry(runtimeDir_, "sway-ipc.");
    if (!socket_.empty() && !ipcSocket_.empty() && socketAnswers(socket_) && socketAnswers(ipcSocket_) &&
        !swaymsg("get_outputs").empty())
      break;
    usleep(20 * 1000);  // polling the compositor's start: there is nothing to wait on before its socket exists
  }
  if (socket_.empty() || ipcSocket_.empty()) return "sway did not open its sockets (see " + log + ")";
  setenv("WAYLAND_DISPLAY", socket_.c_str(), 1);
  setenv("SWAYSOCK", ipcSocket_.c_str(), 1);
  return "";
}

void SwaySession::stop() {
  if (sway_ > 0) terminate(sway_);
  sway_ = -1;
  if (!runtimeDir_.empty()) {
    const std::string cmd = "rm -rf '" + runtimeDir_ + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", runtimeDir_.c_str());
    runtimeDir_.clear();
  }
}

std::string SwaySession::runnable(const std::string& program) const {
  if (uid_ == uid_t(-1) || program.find('/') == std::string::npos) return program;
  const std::string dir = runtimeDir_ + "/bin";
  mkdir(dir.c_str(), 0755);
  const std::string from = program.substr(0, program.rfind('/'));
  const std::string name = program.substr(program.rfind('/') + 1);
  // The program and what it loads from beside itself ($ORIGIN): shared objects and the hook library.
  std::vector<std::string> files = {name};
  if (DIR* d = opendir(from.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() > 3 && (n.compare(n.size() - 3, 3, ".so") == 0 || n.compare(n.size() - 4, 4, ".dll") == 0))
        files.push_back(n);
    }
    closedir(d);
  }
  for (const std::string& f : files) {
    const std::string target = dir + "/" + f;
    if (access(target.c_str(), F_OK) == 0) continue;  // copied for an earlier client
    if (!testproc::copyFile(from + "/" + f, target, 0755)) return program;
  }
  return dir + "/" + name;
}

pid_t SwaySession::spawnClient(const std::string& program, const std::vector<std::string>& args, int stdinFd,
                               int stdoutFd, const char* workingDir, int stderrFd) const {
  return testproc::spawn(runnable(program), args, stdinFd, stdoutFd, uid_, workingDir, stderrFd);
}

std::string SwaySession::makeUserDir(const std::string& name) const {
  const std::string dir = runtimeDir_ + "/" + name;
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return "";
  if (uid_ != uid_t(-1) && chown(dir.c_str(), uid_, gid_) != 0) return "";
  return dir;
}

namespace {

// Everything a child writes on the read end of a pipe, until it closes it.
std::string readAll(int fd) {
  std::string out;
  char buf[65536];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  return out;
}

}  // namespace

std::string SwaySession::screenshot(const std::string& format, const std::string& box) const {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return "";
  std::vector<std::string> args = {"-t", format};
  if (!box.empty()) args.insert(args.end(), {"-g", box});
  args.push_back("-");
  const pid_t pid = spawnClient("grim", args, -1, fds[1]);
  close(fds[1]);
  std::string out = readAll(fds[0]);
  close(fds[0]);
  return waitExit(pid, 10000) == 0 ? out : "";
}

std::string SwaySession::swaymsg(const std::string& type, const std::string& command) const {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return "";
  std::vector<std::string> args = {"-s", ipcSocket_, "-t", type};
  if (!command.empty()) args.push_back(command);
  const pid_t pid = testproc::spawn("swaymsg", args, -1, fds[1]);
  close(fds[1]);
  std::string out;
  char buf[65536];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  close(fds[0]);
  const int status = waitExit(pid, 5000);
  return status == 0 ? out : "";
}

}  // namespace wltest
