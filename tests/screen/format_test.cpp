#include "screen/format.h"

#include <gtest/gtest.h>

namespace zv {
namespace {
TEST(Fixed, Basic) { EXPECT_EQ(fixed(3.14159, 6, 2), "  3.14"); }
}  // namespace
}  // namespace zv
