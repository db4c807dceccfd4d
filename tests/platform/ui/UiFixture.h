#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiSystem.h"
#include "support/UiTestHarness.h"

namespace shoal::testing {

// A fresh scene, UI and tween engine, and a harness on a 1280x720 recording screen.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Clear();
        harness = std::make_unique<UiTestHarness>(int2(1280, 720));
    }
    void TearDown() override {
        harness.reset();
        Clear();
    }
    static void Clear() {
        World::Reset();
        Tweens::Reset();
        UiSystem::Reset();
        Input::Reset();
        Engine::Reset();
        Time::Reset();
    }

    std::unique_ptr<UiTestHarness> harness;
};

}  // namespace shoal::testing
