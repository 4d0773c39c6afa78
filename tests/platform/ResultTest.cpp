#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Result.h"

using namespace qb;

namespace {

Result<std::string> Name(bool ok) {
  if (!ok) return Fail("no name: the file is empty");
  return std::string("mug");
}

}  // namespace

// A string value and a message are both strings: the result must still know which it holds.
TEST(Result, AStringValueIsNotTakenForAMessage) {
  Result<std::string> good = Name(true);
  ASSERT_TRUE(good);
  EXPECT_EQ(*good, "mug");
  Result<std::string> bad = Name(false);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.Error(), "no name: the file is empty");
}

TEST(Result, AMoveOnlyValueIsHandedOverWhole) {
  Result<std::unique_ptr<int>> made = std::make_unique<int>(7);
  ASSERT_TRUE(made);
  std::unique_ptr<int> taken = std::move(*made);
  EXPECT_EQ(*taken, 7);
}

TEST(Result, VoidIsGoodUntilFailedAndKeepsTheMessageExactly) {
  Result<void> done;
  EXPECT_TRUE(done);
  Result<void> failed = Fail("levels.json: level 3 (index 2): unknown key 'mony'");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.Error(), "levels.json: level 3 (index 2): unknown key 'mony'");
}

// The kind decides an exit status, so it must survive a failure handed on as Result<void>,
// and a good result never claims one.
TEST(Result, TheKindOfAFailureTravelsWithIt_AndAGoodResultHasNone) {
  Result<int> busy = Fail("the data folder is in use", FailureKind::InUse);
  EXPECT_TRUE(busy.FailedWith(FailureKind::InUse));
  EXPECT_FALSE(busy.FailedWith(FailureKind::Other));
  Result<void> passedOn = Failure{busy.Error(), FailureKind::InUse};
  EXPECT_TRUE(passedOn.FailedWith(FailureKind::InUse));
  EXPECT_FALSE(Result<void>(Fail("plain")).FailedWith(FailureKind::InUse));
  EXPECT_FALSE(Result<int>(3).FailedWith(FailureKind::InUse));
  EXPECT_FALSE(Result<void>().FailedWith(FailureKind::Other));
}
