/*
 * Checks that Event calls its handlers in subscription order with the raised value, and that
 * changes made by a handler wait for the next raise. Subscribe returns the handle by which
 * Unsubscribe finds the one handler to remove.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Event.h"

using qb::Event;

TEST(Event, RaisesInSubscriptionOrder) {
  Event<int> e;
  std::string log;
  e.Subscribe([&](int v) {
    log += 'a';
    log += std::to_string(v);
  });
  e.Subscribe([&](int v) {
    log += 'b';
    log += std::to_string(v);
  });
  e.Raise(1);
  EXPECT_EQ(log, "a1b1");
}

TEST(Event, RaisingWithoutHandlersDoesNothing) {
  Event<> e;
  e.Raise();
  EXPECT_TRUE(e.Empty());
}

TEST(Event, ChangesDuringRaiseTakeEffectNextRaise) {
  Event<> e;
  std::string log;
  // Declared ahead and captured by reference, because the first handler needs a handle that exists
  // only after the second Subscribe.
  qb::EventHandle second = 0;
  e.Subscribe([&] {
    log += "a";
    e.Unsubscribe(second);  // still called this time
    e.Subscribe([&] { log += "c"; });
  });
  second = e.Subscribe([&] { log += "b"; });
  e.Raise();
  EXPECT_EQ(log, "ab");
  log.clear();
  e.Raise();
  EXPECT_EQ(log, "ac");  // the c added in the first raise; this raise adds another
}

TEST(Event, UnsubscribeRemovesOnlyThatHandler) {
  Event<> e;
  int a = 0, b = 0;
  auto h = e.Subscribe([&] { ++a; });
  e.Subscribe([&] { ++b; });
  e.Unsubscribe(h);
  e.Unsubscribe(12345);  // unknown handles are ignored
  e.Raise();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}
