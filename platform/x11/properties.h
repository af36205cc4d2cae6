// Reading window properties: counted GetProperty requests and the values of their replies.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace pmx::x11 {

struct FreeReply {
  void operator()(void* p) const { free(p); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeReply>;

// Sends GetProperty for `lengthLongs` 32-bit units of any type, aimed at `window`.
xcb_get_property_cookie_t askProperty(xcb_window_t window, xcb_atom_t property, uint32_t lengthLongs);
// The reply, or null when the property is missing or the window is gone (that error is
// expected and ignored; others are logged).
PropertyReply takeProperty(xcb_get_property_cookie_t cookie, xcb_window_t window);
// The same for a reply (or error) already taken from xcb, e.g. by xcb_poll_for_reply; takes
// ownership of both.
PropertyReply adoptProperty(xcb_get_property_reply_t* reply, xcb_generic_error_t* error, xcb_window_t window);

std::string_view propertyBytes(const xcb_get_property_reply_t* reply);       // format 8
std::vector<uint32_t> propertyLongs(const xcb_get_property_reply_t* reply);  // format 32
bool propertyLong(const xcb_get_property_reply_t* reply, uint32_t* value);   // the first one

}  // namespace pmx::x11
