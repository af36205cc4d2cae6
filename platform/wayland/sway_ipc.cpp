// sway's IPC: one GET_TREE request and its answer, read with json-c.
#include "sway_ipc.h"

#include <json-c/json.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "display/titles.h"

namespace pmx::wl {
namespace {

constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr size_t kHeaderSize = sizeof kMagic + 8;
constexpr uint32_t kGetTree = 4;
constexpr uint32_t kMaxAnswer = 64u << 20;  // a tree of thousands of windows is a few MiB
constexpr int kAnswerWithinMs = 2000;       // a compositor that does not answer is left

const char* stringOf(json_object* object, const char* key) {
  json_object* value = nullptr;
  if (!json_object_object_get_ex(object, key, &value) || !json_object_is_type(value, json_type_string)) return nullptr;
  return json_object_get_string(value);
}

void collect(json_object* node, std::vector<SwayView>* views, int depth) {
  if (!json_object_is_type(node, json_type_object) || depth > 64) return;
  json_object* pid = nullptr;
  if (json_object_object_get_ex(node, "pid", &pid) && json_object_is_type(pid, json_type_int)) {
    const int64_t value = json_object_get_int64(pid);
    const char* appId = stringOf(node, "app_id");
    json_object* properties = nullptr;
    if (!appId && json_object_object_get_ex(node, "window_properties", &properties))
      appId = stringOf(properties, "class");
    const char* name = stringOf(node, "name");
    if (value > 0 && value <= INT32_MAX)
      views->push_back(
          {pid_t(value), pmx::text::utf8Title(appId ? appId : ""), pmx::text::utf8Title(name ? name : "")});
  }
  for (const char* list : {"nodes", "floating_nodes"}) {
    json_object* children = nullptr;
    if (!json_object_object_get_ex(node, list, &children) || !json_object_is_type(children, json_type_array)) continue;
    const size_t n = json_object_array_length(children);
    for (size_t i = 0; i < n; i++) collect(json_object_array_get_idx(children, i), views, depth + 1);
  }
}

int64_t nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Moves `size` bytes in or out by `deadline`; false on an error, an end or the deadline.
bool transfer(int fd, char* data, size_t size, bool out, int64_t deadline) {
  while (size > 0) {
    const int64_t left = deadline - nowMs();
    if (left <= 0) return false;
    pollfd p{fd, short(out ? POLLOUT : POLLIN), 0};
    const int ready = poll(&p, 1, int(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t n = out ? send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT) : recv(fd, data, size, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

bool parseSwayTree(std::string_view json, std::vector<SwayView>* views) {
  views->clear();
  json_tokener* tokener = json_tokener_new_ex(128);
  if (!tokener) return false;
  json_object* root = json_tokener_parse_ex(tokener, json.data(), int(json.size()));
  const bool whole = root && json_tokener_get_error(tokener) == json_tokener_success &&
                     json_tokener_get_parse_end(tokener) == json.size();
  json_tokener_free(tokener);
  const bool ok = whole && json_object_is_type(root, json_type_object);
  if (ok) collect(root, views, 0);
  json_object_put(root);
  return ok;
}

pid_t swayViewPid(const std::vector<SwayView>& views, std::string_view appId, std::string_view title) {
  pid_t found = 0;
  for (const SwayView& v : views) {
    if (v.appId != appId || v.title != title) continue;
    if (found) return 0;  // two windows alike: which is which cannot be told
    found = v.pid;
  }
  return found;
}

bool swayViews(std::vector<SwayView>* views, std::string* why) {
  views->clear();
  const char* path = std::getenv("SWAYSOCK");
  if (!path || !*path) path = std::getenv("I3SOCK");
  if (!path || !*path) {
    *why = "SWAYSOCK is not set (not a sway session)";
    return false;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (std::strlen(path) >= sizeof address.sun_path) {
    *why = "SWAYSOCK is too long for a socket's path";
    return false;
  }
  std::strcpy(address.sun_path, path);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *why = std::string("no socket: ") + std::strerror(errno);
    return false;
  }
  auto fail = [&](std::string reason) {
    close(fd);
    *why = std::move(reason);
    return false;
  };
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    return fail(std::string("sway's socket ") + path + " cannot be reached: " + std::strerror(errno));
  // What the other end says is believed only from a compositor of this user.
  ucred peer{};
  socklen_t length = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer)
    return fail("the owner of sway's socket cannot be told");
  if (peer.uid != getuid())
    return fail("sway's socket " + std::string(path) + " is served by user " + std::to_string(peer.uid));

  const int64_t deadline = nowMs() + kAnswerWithinMs;
  char header[kHeaderSize];
  std::memcpy(header, kMagic, sizeof kMagic);
  const uint32_t request[2] = {0, kGetTree};  // no payload; native byte order, as sway reads it
  std::memcpy(header + sizeof kMagic, request, sizeof request);
  if (!transfer(fd, header, sizeof header, true, deadline)) return fail("sway took no request");
  if (!transfer(fd, header, sizeof header, false, deadline)) return fail("sway gave no answer");
  uint32_t answer[2];
  std::memcpy(answer, header + sizeof kMagic, sizeof answer);
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0 || answer[1] != kGetTree || answer[0] > kMaxAnswer)
    return fail("sway's answer is not a tree");
  std::string body(answer[0], '\0');
  if (!transfer(fd, body.data(), body.size(), false, deadline)) return fail("sway's answer was cut short");
  close(fd);
  if (!parseSwayTree(body, views)) {
    *why = "sway's tree cannot be read";
    return false;
  }
  return true;
}

}  // namespace pmx::wl
