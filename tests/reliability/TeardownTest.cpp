// Faults the sanitizer runs found in how things end: subscriptions that outlive their subscriber.
#include "platform/core/Signal.h"

#include <gtest/gtest.h>

namespace ash {
namespace {

// The first subscription makes the signal's list; its Connection must still point at that list
// (whatever order a compiler evaluates the arguments in), or the subscriber is called after its death.
TEST(Teardown, EverySubscriptionEndsWithItsConnection) {
    Signal<int> s;
    int calls = 0;
    {
        Connection first = s.Connect([&](int) { ++calls; });
        Connection second = s.Connect([&](int) { ++calls; });
        EXPECT_TRUE(first.connected());
        s.Emit(1);
        EXPECT_EQ(calls, 2);
    }
    EXPECT_EQ(s.size(), 0u);
    s.Emit(2);
    EXPECT_EQ(calls, 2) << "a subscriber was called after its Connection ended";
}

}  // namespace
}  // namespace ash
