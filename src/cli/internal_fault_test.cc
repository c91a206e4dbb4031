// A fault of the tool itself: one line on standard error naming it, and exit
// status 101, apart from every failure the user can cause.
#include "internal_fault.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(InternalFault, ReportsAndExitsWith101) {
  EXPECT_EXIT(internal_fault("index out of range"), testing::ExitedWithCode(101),
              "^velmora: internal error: index out of range\n$");
}

}  // namespace
}  // namespace velmora
