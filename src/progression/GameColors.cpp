/*
 * Keeps the colours of the current theme and pushes them to the camera, the background mask and
 * the fish through hooks. SetTheme is the centre: New picks a number for it and Refresh repeats
 * the current one, and it refills the state from the theme table, fades the mask and schedules the
 * fish recolouring. The state fills itself with theme 0 on first use, so the colours can be read
 * before a theme is set. Tween callbacks look the state up again at every step, because hooks can
 * change while a tween runs.
 */
#include "progression/GameColors.h"

#include <fmt/format.h>

#include "flock/FishKind.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/HtmlColor.h"
#include "progression/GameOptions.h"

namespace shoal {
namespace {
[[maybe_unused]] const bool kGameColorsResetRegistered =
    Services::Register("GameColors", &GameColors::Reset, ServiceTier::Game);
}  // namespace

namespace {

struct ThemeColors {
    const char* background;
    const char* normal;
    const char* power;
};

// The index is the theme number. Raising kThemeCount needs a new row here: a missing one still
// compiles but leaves null texts for Fill to parse.
constexpr ThemeColors kThemes[GameColors::kThemeCount] = {
    {"#44AFF2", "#002A46", "#CEEBFF"},  // 0
    {"#44AFF2", "#002A46", "#CEEBFF"},  // 1
    {"#449ef3", "#002A46", "#CEEBFF"},  // 2
    {"#79CCFF", "#06303A", "#CEEBFF"},  // 3
    {"#3d72ce", "#061B45", "#CEEBFF"},  // 4
    {"#8A7EF2", "#0F094B", "#BDEAFF"},  // 5
    {"#2AA782", "#0C3026", "#CEEBFF"},  // 6
};
constexpr const char* kShark = "#FFFFFF";
constexpr const char* kGold = "#FFA100";
constexpr float kMaskTweenSeconds = 2.0f;
constexpr float kFishColorDelaySeconds = 1.0f;
constexpr int kFirstRandomThemeMission = 10;

struct GameColorsState {
    int theme = 0;
    bool dark = false;
    Color shark{1, 1, 1, 1};
    Color normal{1, 1, 1, 1};
    Color power{1, 1, 1, 1};
    Color gold{1, 1, 1, 1};
    Color background{1, 1, 1, 1};
    GameColors::Hooks hooks;
    bool initialised = false;
};

// The background mask tween's target: one at a time.
int g_maskTweenTarget = 0;

// A theme outside 0 to 6 takes row 0. The background's opacity comes from the text here, so each
// caller sets kBackgroundAlpha after this call, not before.
void Fill(GameColorsState& s, int theme) {
    const ThemeColors& colors = kThemes[(theme >= 0 && theme < GameColors::kThemeCount) ? theme : 0];
    s.shark = GameColors::HexToColor(kShark);
    s.background = GameColors::HexToColor(colors.background);
    s.normal = GameColors::HexToColor(colors.normal);
    s.power = GameColors::HexToColor(colors.power);
    s.gold = GameColors::HexToColor(kGold);
}

GameColorsState& gameColorsState() {
    static GameColorsState state;
    if (!state.initialised) {
        state.initialised = true;
        Fill(state, 0);
        state.background.a = GameColors::kBackgroundAlpha;
    }
    return state;
}

}  // namespace

GameColors::Hooks& GameColors::hooks() {
    return gameColorsState().hooks;
}

int GameColors::Theme() {
    return gameColorsState().theme;
}
bool GameColors::Dark() {
    return gameColorsState().dark;
}
// The colour getters return references into the one static state, so a reference that is kept
// shows the new colour after a theme change; copy it to hold on to the old one.
const Color& GameColors::Shark() {
    return gameColorsState().shark;
}
const Color& GameColors::Normal() {
    return gameColorsState().normal;
}
const Color& GameColors::Power() {
    return gameColorsState().power;
}
const Color& GameColors::Gold() {
    return gameColorsState().gold;
}
const Color& GameColors::Background() {
    return gameColorsState().background;
}

void GameColors::New() {
    GameColorsState& s = gameColorsState();
    // Mission 9 still gets theme 0; mission 10 is the first to draw at random.
    s.theme = GameOptions::Mission() < kFirstRandomThemeMission ? 0 : Random::Range(0, kThemeCount);
    SetTheme(s.theme);
}

void GameColors::SetTheme(int theme) {
    GameColorsState& s = gameColorsState();
    // Stored as given: after SetTheme(9) the colours are those of row 0, while Theme() returns 9.
    s.theme = theme;
    s.dark = false;
    Log::Message(fmt::format("[color] New Theme: {} Dark:{}", theme, s.dark ? "True" : "False"));
    Fill(s, theme);
    if (s.hooks.setCameraClear) s.hooks.setCameraClear(Color(1, 1, 1, 1));
    // Must come before the tween below, which takes this colour, opacity included, as its end
    // value.
    s.background.a = kBackgroundAlpha;
    // The last call asks whether there is a mask at the moment; an empty answer skips the fade,
    // and the fish are still updated.
    if (s.hooks.getBackgroundMask && s.hooks.setBackgroundMask && s.hooks.getBackgroundMask()) {
        // A newer theme takes over from a mask tween still running.
        Tweens::Kill(&g_maskTweenTarget);
        Tweens::ColorTo(
            [] {
                // Falls back to the theme's background when the hook or the mask has gone since
                // the tween was started.
                return gameColorsState().hooks.getBackgroundMask
                           ? gameColorsState().hooks.getBackgroundMask().value_or(gameColorsState().background)
                           : gameColorsState().background;
            },
            [](const Color& c) {
                if (gameColorsState().hooks.setBackgroundMask) gameColorsState().hooks.setBackgroundMask(c);
            },
            s.background, kMaskTweenSeconds)
            .SetTarget(&g_maskTweenTarget);
    }
    UpdateFishColors();
}

// Useful once hooks are plugged in after the theme was set: it applies the same theme again and
// draws no new number.
void GameColors::Refresh() {
    SetTheme(gameColorsState().theme);
}

void GameColors::SetCameraBg() {
    GameColorsState& s = gameColorsState();
    if (s.hooks.setCameraClear) s.hooks.setCameraClear(Color(1, 1, 1, 1));
    // Without a getter the mask is set unasked; with one, an empty answer means there is no mask
    // and skips it. The colour is applied at once, at 240/255 or about 0.94 opacity, against
    // 180/255 or about 0.71 for the theme's background.
    if (s.hooks.setBackgroundMask && (!s.hooks.getBackgroundMask || s.hooks.getBackgroundMask())) {
        s.hooks.setBackgroundMask(Color(s.background.r, s.background.g, s.background.b, kCameraBgMaskAlpha));
    }
}

void GameColors::UpdateFishColors() {
    // A dummy value tweened for a second; the fish follow when it ends.
    Tweens::Float(0.0f, 1.0f, kFishColorDelaySeconds, nullptr).SetTarget(&gameColorsState()).OnComplete([] {
        // The hook is looked up when the tween ends, so one plugged in during that second is still
        // called.
        if (gameColorsState().hooks.recolorFish) gameColorsState().hooks.recolorFish();
    });
}

const Color& GameColors::GetFishColor(int type) {
    if (type == KindNumber(FishKind::Gold)) return gameColorsState().gold;
    if (type == KindNumber(FishKind::Power)) return gameColorsState().power;
    // Every other number, unknown ones included, gets the normal colour.
    return gameColorsState().normal;
}

Color GameColors::HexToColor(std::string_view hex) {
    return ParseHtmlColor(hex).value_or(Color(1, 1, 1, 1));
}

Color GameColors::HexToColor(std::string_view hex, float alpha) {
    Color c = HexToColor(hex);
    // Replaces any opacity in the text: "#FFA10080" with alpha 1 comes out fully opaque.
    c.a = alpha;
    return c;
}

float4 GameColors::HexToFloat4(std::string_view hex) {
    return HexToColor(hex);
}

void GameColors::Reset() {
    GameColorsState& s = gameColorsState();
    s = GameColorsState{};
    // The fresh state has this flag off, and the next access would then fill the colours a second
    // time.
    s.initialised = true;
    Fill(s, 0);
    s.background.a = kBackgroundAlpha;
}

}  // namespace shoal
