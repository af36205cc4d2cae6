// Client pids from the X Resource extension.
#include "client_pids.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <tuple>
#include <type_traits>

#include "connection.h"

namespace pmx::x11 {
namespace {

int gServerPidsOurs = -1;  // unknown, no, yes

bool extensionPresent() {
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(display().c, &xcb_res_id);
  return ext && ext->present;
}

// The extension's record that names a client and what is asked of it, and the reply's value
// that begins with that record, named through the functions that take them.
template <typename R, typename... A> std::tuple<A...> argumentsOf(R (*)(A...));
using ClientIdQuery =
    std::remove_cv_t<std::remove_pointer_t<std::tuple_element_t<2, decltype(argumentsOf(&xcb_res_query_client_ids))>>>;

ClientPidQuery send(uint32_t client, xcb_window_t target) {
  ClientPidQuery q;
  if (!connected() || !extensionPresent()) return q;
  const ClientIdQuery wanted{client, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
  q.cookie = target == XCB_WINDOW_NONE ? request(xcb_res_query_client_ids, display().c, uint32_t(1), &wanted)
                                       : requestOn(target, xcb_res_query_client_ids, display().c, uint32_t(1), &wanted);
  q.sent = true;
  return q;
}

// The one pid of the reply: only the pid was asked for, so a value of one word is it.
PID take(const ClientPidQuery& q, xcb_window_t target) {
  if (!q.sent) return 0;
  xcb_generic_error_t* error = nullptr;
  std::unique_ptr<xcb_res_query_client_ids_reply_t, decltype(&std::free)> reply(
      xcb_res_query_client_ids_reply(display().c, q.cookie, &error), &std::free);
  if (error) {
    handleError(error, target);
    std::free(error);
  }
  if (!reply) return 0;
  PID pid = 0;
  for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem; xcb_res_client_id_value_next(&it)) {
    const xcb_res_client_id_value_t* value = it.data;
    // A value begins with the record of what it answers.
    const auto* answered = reinterpret_cast<const ClientIdQuery*>(value);
    if (!(answered->mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)) continue;
    if (xcb_res_client_id_value_value_length(value) != 1) continue;
    const uint32_t reported = *xcb_res_client_id_value_value(value);
    if (reported > 0 && reported <= 0x7FFFFFFFu) pid = PID(reported);
  }
  return pid;
}

}  // namespace

bool serverPidsAreOurs() {
  if (gServerPidsOurs < 0 && connected()) {
    // Our own connection, named by the base of the ids it hands out.
    const ClientPidQuery q = send(xcb_get_setup(display().c)->resource_id_base, XCB_WINDOW_NONE);
    gServerPidsOurs = q.sent && take(q, XCB_WINDOW_NONE) == PID(getpid()) ? 1 : 0;
  }
  return gServerPidsOurs == 1;
}

void forgetServerPids() { gServerPidsOurs = -1; }

ClientPidQuery askClientPid(xcb_window_t window) {
  if (!serverPidsAreOurs()) return {};
  return send(window, window);
}

PID takeClientPid(const ClientPidQuery& query, xcb_window_t window) { return take(query, window); }

PID serverPidOf(xcb_window_t window) { return takeClientPid(askClientPid(window), window); }

}  // namespace pmx::x11
