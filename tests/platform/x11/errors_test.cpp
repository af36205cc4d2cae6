// The X error policy: errors about windows of other programs that vanished are expected and
// ignored; everything else is logged with the request and the error.
#include <gtest/gtest.h>

#include <string>

#include "connection.h"

namespace {

xcb_generic_error_t makeError(uint8_t code, uint8_t major, uint32_t resource, uint32_t sequence) {
  xcb_generic_error_t e{};
  e.response_type = 0;
  e.error_code = code;
  e.major_code = major;
  e.resource_id = resource;
  e.full_sequence = sequence;
  return e;
}

}  // namespace

TEST(XErrorPolicy, VanishedForeignWindowsAreExpectedTheRestIsLogged) {
  using namespace pmx::x11;
  // A request aimed at another program's window, remembered by its sequence number.
  noteForeignRequest(1000, 0x00a00001);
  struct Case {
    const char* what;
    xcb_generic_error_t error;
    xcb_window_t target;  // as known to the caller of a reply, or none
    bool expected;
  } const cases[] = {
      {"BadWindow on a foreign window", makeError(XCB_WINDOW, XCB_SET_INPUT_FOCUS, 0x00a00002, 7), 0, true},
      {"BadDrawable on a foreign window", makeError(XCB_DRAWABLE, XCB_GET_GEOMETRY, 0x00a00003, 8), 0, true},
      {"BadMatch of a remembered foreign request", makeError(XCB_MATCH, XCB_SET_INPUT_FOCUS, 0, 1000), 0, true},
      {"BadMatch of a reply about a foreign window", makeError(XCB_MATCH, XCB_GET_PROPERTY, 0, 9), 0x00a00004, true},
      {"BadMatch of a request of our own", makeError(XCB_MATCH, XCB_COPY_AREA, 0, 1001), 0, false},
      {"BadValue", makeError(XCB_VALUE, XCB_CONFIGURE_WINDOW, 0x7fff, 1002), 0x00a00005, false},
      {"BadAlloc", makeError(XCB_ALLOC, XCB_CREATE_PIXMAP, 0, 1003), 0, false},
  };
  for (const Case& c : cases) {
    const uint64_t expectedBefore = expectedErrorCount(), loggedBefore = loggedErrorCount();
    testing::internal::CaptureStderr();
    handleError(&c.error, c.target);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(expectedErrorCount() - expectedBefore, c.expected ? 1u : 0u) << c.what;
    EXPECT_EQ(loggedErrorCount() - loggedBefore, c.expected ? 0u : 1u) << c.what;
    EXPECT_EQ(err.empty(), c.expected) << c.what << ": " << err;
  }
  // The log names the error and the request.
  const xcb_generic_error_t value = makeError(XCB_VALUE, XCB_CONFIGURE_WINDOW, 0x42, 1004);
  testing::internal::CaptureStderr();
  handleError(&value);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("BadValue (code 2)"), std::string::npos) << err;
  EXPECT_NE(err.find("ConfigureWindow (major 12"), std::string::npos) << err;
}
