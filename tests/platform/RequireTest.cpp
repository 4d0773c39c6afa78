// A reference the scene builder must set: present, nothing happens; missing, the
// program stops naming the component and the field.
#include "platform/core/Require.h"

#include <gtest/gtest.h>

namespace {

struct Wired {
  int* target = nullptr;
  int Read() const {
    QB_REQUIRE(target, "Wired.target set by the scene builder");
    return *target;
  }
};

}  // namespace

TEST(Require, APresentReferencePassesThrough) {
  int value = 7;
  Wired w{&value};
  EXPECT_EQ(w.Read(), 7);
}

TEST(Require, AMissingReferenceStopsWithTheComponentAndFieldNamed) {
  Wired w;
  EXPECT_DEATH_IF_SUPPORTED(w.Read(), "missing reference: Wired\\.target set by the scene builder");
}
