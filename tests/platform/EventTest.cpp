/*
 * Checks how an event behaves when its handlers change while it is being raised. In those tests
 * the handlers push numbers into calls, so the expected vectors show who ran and in what order.
 */
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <vector>

namespace shoal {
namespace {

TEST(EventTest, RaiseWithoutHandlersDoesNothing) {
    Event<int> e;
    EXPECT_FALSE(e.HasHandlers());
    e.Raise(1);
}

TEST(EventTest, HandlerUnsubscribingItselfOrAnotherDuringARaise) {
    Event<> e;
    std::vector<int> calls;
    // The handlers capture these by reference, so they see the tokens assigned after each
    // Subscribe returns.
    EventToken first = 0, second = 0, third = 0;
    first = e.Subscribe([&] {
        calls.push_back(1);
        e.Unsubscribe(first);   // itself
        e.Unsubscribe(second);  // one not yet called
    });
    second = e.Subscribe([&] { calls.push_back(2); });
    third = e.Subscribe([&] {
        calls.push_back(3);
        e.Subscribe([&] { calls.push_back(4); });  // waits for the next raise
    });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    // This raise runs 3 and the 4 added last time; the further 4 it adds is again too late.
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{3, 4}));
    e.Unsubscribe(third);
    e.Unsubscribe(9999);  // unknown token: nothing
}

TEST(EventTest, NestedRaiseSeesUnsubscriptionsOfTheOuterOne) {
    Event<int> e;
    std::vector<int> calls;
    EventToken b = 0;
    e.Subscribe([&](int depth) {
        calls.push_back(depth);
        if (depth == 0) {
            e.Unsubscribe(b);
            e.Raise(1);
        }
    });
    b = e.Subscribe([&](int depth) { calls.push_back(100 + depth); });
    e.Raise(0);
    // The removed handler would have pushed 101 in the nested raise and 100 in the outer one.
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace shoal
