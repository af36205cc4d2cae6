// xdotool, wmctrl and files for the desktop tests.
#include "desktop_tools.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "x_session.h"

namespace e2e {

bool run(const std::vector<std::string>& args) {
  const pid_t pid = xtest::spawn(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
  const int status = xtest::waitExit(pid, 20000);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> windowsNamed(const std::string& title) {
  char path[] = "/tmp/porlen-e2e-search-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return {};
  const pid_t pid = xtest::spawn("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}, -1, fd);
  xtest::waitExit(pid, 20000);
  close(fd);
  std::ifstream in(path);
  std::vector<std::string> ids;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) ids.push_back(line);
  }
  unlink(path);
  return ids;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

static uint32_t littleEndian(const std::string& bytes, size_t offset, size_t size) {
  if (offset + size > bytes.size()) return 0xFFFFFFFFu;
  uint32_t value = 0;
  for (size_t i = 0; i < size; ++i) value |= uint32_t(uint8_t(bytes[offset + i])) << (8 * i);
  return value;
}

uint32_t readU32(const std::string& bytes, size_t offset) { return littleEndian(bytes, offset, 4); }
uint32_t readU16(const std::string& bytes, size_t offset) { return littleEndian(bytes, offset, 2); }

}  // namespace e2e
