// Lets go of the font caches that drawing text leaves for the life of the process (cairo's and
// fontconfig's), after the last test, so that the leak checker of the sanitizer build reports
// only leaks of our own.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

class FontCacheCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};

[[maybe_unused]] ::testing::Environment* const cleanup = ::testing::AddGlobalTestEnvironment(new FontCacheCleanup);

}  // namespace
