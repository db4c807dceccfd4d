#include "platform/Services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shoal {
namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

struct Counter {
    int value = 0;
};

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Hello() const = 0;
};
struct Loud final : IGreeter {
    std::string Hello() const override { return "HELLO"; }
};

TEST(ServicesTest, ResetAllGoesTierByTierNewestFirst) {
    Calls().clear();
    Services::Register(
        "test.platform", [] { Calls().push_back("platform"); }, ServiceTier::Platform);
    Services::Register(
        "test.game.old", [] { Calls().push_back("game.old"); }, ServiceTier::Game);
    Services::Register(
        "test.objects", [] { Calls().push_back("objects"); }, ServiceTier::Objects);
    Services::Register(
        "test.game.new", [] { Calls().push_back("game.new"); }, ServiceTier::Game);
    // A second registration of a name is ignored.
    Services::Register(
        "test.objects", [] { Calls().push_back("twice"); }, ServiceTier::Platform);

    Services::ResetAll();

    EXPECT_EQ(Calls(), (std::vector<std::string>{"objects", "game.new", "game.old", "twice", "platform"}));
}

// Two types of the same name in different unnamed namespaces are still two services.
namespace one {
namespace {
struct State {
    int value = 0;
};
}  // namespace
}  // namespace one
namespace two {
namespace {
struct State {
    int value = 0;
};
}  // namespace
}  // namespace two

TEST(ServicesTest, SameNamedStatesInUnnamedNamespacesAreBothReset) {
    Locator<one::State>::value().value = 1;
    Locator<two::State>::value().value = 2;
    Services::ResetAll();
    EXPECT_FALSE(Locator<one::State>::has_value());
    EXPECT_FALSE(Locator<two::State>::has_value());
}

TEST(ServicesTest, LocatorMakesDefaultsAndResetAllEmptiesEverySlot) {
    using Slot = Locator<Counter>;
    EXPECT_FALSE(Slot::has_value());
    Slot::value().value = 7;  // made on first use
    EXPECT_EQ(Slot::value().value, 7);

    Services::ResetAll();

    EXPECT_FALSE(Slot::has_value());
    EXPECT_EQ(Slot::value().value, 0);  // a fresh one, not the old one
}

TEST(ServicesTest, LocatorHoldsAStandInOrSomethingSomeoneElseOwns) {
    using Slot = Locator<IGreeter, ServiceTier::Platform>;
    EXPECT_EQ(Slot::emplace<Loud>().Hello(), "HELLO");

    struct Quiet final : IGreeter {
        std::string Hello() const override { return "hello"; }
    } quiet;
    Slot::install(quiet);
    EXPECT_EQ(&Slot::value(), &quiet);

    Services::ResetAll();
    EXPECT_FALSE(Slot::has_value());  // and `quiet` was not deleted by the slot
}

}  // namespace
}  // namespace shoal
