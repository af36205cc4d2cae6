// Reading window properties through counted requests.
#include "properties.h"

#include "connection.h"

namespace pmx::x11 {

xcb_get_property_cookie_t askProperty(xcb_window_t window, xcb_atom_t property, uint32_t lengthLongs) {
  Display& d = display();
  return requestOn(window, xcb_get_property, d.c, uint8_t(0), window, property, xcb_atom_t(XCB_GET_PROPERTY_TYPE_ANY),
                   uint32_t(0), lengthLongs);
}

PropertyReply takeProperty(xcb_get_property_cookie_t cookie, xcb_window_t window) {
  xcb_generic_error_t* error = nullptr;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(display().c, cookie, &error);
  return adoptProperty(reply, error, window);
}

PropertyReply adoptProperty(xcb_get_property_reply_t* raw, xcb_generic_error_t* error, xcb_window_t window) {
  PropertyReply reply(raw);
  if (error) {
    handleError(error, window);
    free(error);
  }
  if (reply && reply->type == XCB_ATOM_NONE) reply.reset();
  return reply;
}

std::string_view propertyBytes(const xcb_get_property_reply_t* reply) {
  if (!reply || reply->format != 8) return {};
  auto* p = static_cast<const char*>(xcb_get_property_value(reply));
  return {p, size_t(xcb_get_property_value_length(reply))};
}

std::vector<uint32_t> propertyLongs(const xcb_get_property_reply_t* reply) {
  if (!reply || reply->format != 32) return {};
  auto* p = static_cast<const uint32_t*>(xcb_get_property_value(reply));
  return std::vector<uint32_t>(p, p + xcb_get_property_value_length(reply) / 4);
}

bool propertyLong(const xcb_get_property_reply_t* reply, uint32_t* value) {
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) < 4) return false;
  *value = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
  return true;
}

}  // namespace pmx::x11
