// Child processes of the tests.
#include "processes.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testproc {

int64_t monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool onPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

bool copyFile(const std::string& from, const std::string& to, mode_t mode) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  bool copied = in >= 0 && out >= 0;
  char buffer[65536];
  for (ssize_t n; copied && (n = read(in, buffer, sizeof buffer)) != 0;)
    copied = n > 0 && write(out, buffer, size_t(n)) == n;
  if (in >= 0) close(in);
  if (out >= 0) close(out);
  // The mode as asked, whatever the umask took from it.
  return copied && chmod(to.c_str(), mode) == 0;
}

pid_t spawn(const std::string& program, const std::vector<std::string>& args, int stdinFd, int stdoutFd, uid_t runAs,
            const char* workingDir, int stderrFd) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The user's group, looked up before the fork (the child only calls what is safe there).
  gid_t group = gid_t(runAs);
  if (runAs != uid_t(-1))
    if (const passwd* pw = getpwuid(runAs)) group = pw->pw_gid;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: dies with the test process, whatever ends it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
  if (stdinFd >= 0) dup2(stdinFd, 0);
  if (stdoutFd >= 0) dup2(stdoutFd, 1);
  if (stderrFd >= 0) dup2(stderrFd, 2);
  if (runAs != uid_t(-1) && (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(runAs) != 0)) _exit(126);
  if (workingDir && chdir(workingDir) != 0) _exit(125);
  execvp(program.c_str(), argv.data());
  std::fprintf(stderr, "cannot run %s: %s\n", program.c_str(), std::strerror(errno));
  _exit(127);
}

int waitExit(pid_t pid, int timeoutMs) {
  if (pid <= 0) return -1;
  const int fd = int(syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    pollfd pfd{fd, POLLIN, 0};
    poll(&pfd, 1, timeoutMs);
    close(fd);
  }
  int status = 0;
  const pid_t r = waitpid(pid, &status, WNOHANG);
  return r == pid ? status : -1;
}

int terminate(pid_t pid, int graceMs) {
  if (pid <= 0) return -1;
  kill(pid, SIGTERM);
  int status = waitExit(pid, graceMs);
  if (status == -1) {
    kill(pid, SIGKILL);
    status = waitExit(pid, 5000);
  }
  return status;
}

}  // namespace testproc
