#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/Math.h"

namespace shoal {

// The colours of the current sea theme: the sea behind the player, the fish kinds and the shark.
// What the colours are applied to (the camera, the player's background mask, the fish) belongs
// to other modules; they plug in through Hooks, and a missing hook skips its step.
class GameColors {
public:
    struct Hooks {
        std::function<void(const Color&)> setCameraClear;  // the main camera's clear colour
        // The player's background mask sprite colour; nothing while there is no player shark.
        std::function<std::optional<Color>()> getBackgroundMask;
        std::function<void(const Color&)> setBackgroundMask;
        std::function<void()> recolorFish;  // runs the fish colouring once
    };
    static Hooks& hooks();

    static constexpr int kThemeCount = 7;
    static constexpr float kBackgroundAlpha = 180.0f / 255.0f;
    static constexpr float kCameraBgMaskAlpha = 240.0f / 255.0f;

    static int Theme();
    static bool Dark();
    static const Color& Shark();
    static const Color& Normal();
    static const Color& Power();
    static const Color& Gold();
    static const Color& Background();

    // A random theme for a level (theme 0 during the first ten missions), applied.
    static void New();
    static void SetTheme(int theme);
    static void Refresh();
    static void SetCameraBg();
    // The fish take the current colours once a 1-second tween has ended.
    static void UpdateFishColors();
    static const Color& GetFishColor(int type);

    // HTML colour text ("#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA", colour names); white when it does not parse.
    static Color HexToColor(std::string_view hex);
    static Color HexToColor(std::string_view hex, float alpha);
    static float4 HexToFloat4(std::string_view hex);

    static void Reset();  // theme 0 colours, no hooks (tests)
};

}  // namespace shoal
