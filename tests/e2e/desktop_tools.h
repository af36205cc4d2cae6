// Small tools of the desktop tests: running xdotool and wmctrl as a user's input, finding windows
// by name, reading a file whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// Runs a command (its first word looked up in PATH) and waits for it; true when it exits with 0.
bool run(const std::vector<std::string>& args);

// Mapped windows whose name is exactly `title`, by xdotool's search, as decimal ids.
std::vector<std::string> windowsNamed(const std::string& title);

std::string fileBytes(const std::string& path);

// Little-endian numbers at `offset` of `bytes`; 0xFFFFFFFF past the end.
uint32_t readU32(const std::string& bytes, size_t offset);
uint32_t readU16(const std::string& bytes, size_t offset);

}  // namespace e2e
