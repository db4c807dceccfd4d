#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "flow/LaunchOptions.h"
#include "platform/Math.h"

namespace shoal {

class GameObject;

// What the bot gives the game in one frame: exactly what a player's hands give it.
struct BotInput {
    float2 stick{0, 0};
    std::vector<std::string> presses;  // buttons by name, as Input::PressButton takes them
};

// What the bot knows of the run's settings; nothing of the game's internals.
struct BotSettings {
    AdsSetting ads;  // whether an ad offer is worth taking
    uint64_t seed = 1;
};

// The autoplay bot. Each frame it looks at the scene (the panel shown, where fish, hunters, the
// boss and the coasts are) and answers with a stick vector and button presses by name; the game
// runs them through the same paths a player's input takes.
//
// Screens are a table from a panel's layout name to what the bot presses there (see Bot.cpp), so
// a new panel is one row. While a level is played and no panel asks for an answer, it steers.
class Bot {
public:
    explicit Bot(BotSettings settings);

    BotInput Decide();

    // The panel the player sees now: the topmost fully shown panel the table knows (empty: none).
    static std::string ShownPanel();

private:
    void AnswerScreen(const std::string& panel, BotInput& input);
    bool Press(const std::string& panel, const std::vector<std::string>& buttons, BotInput& input);
    void PressAnything(const std::string& panel, BotInput& input);
    void Steer(BotInput& input);
    float2 ChooseHeading(float2 at, float mySize);
    bool LandAhead(float2 at, float2 heading) const;
    uint32_t NextRandom();

    BotSettings _settings;
    uint32_t _random;
    int64_t _frame = 0;
    int64_t _nextPressFrame = 0;
    std::string _lastPanel;
    int64_t _panelSince = 0;
    int _menuVisits = 0;
    int _purchasesThisVisit = 0;
    bool _detourTaken = false;
    int _pressesHere = 0;
    bool _revivedThisLevel = false;
    bool _wasPlaying = false;
    bool _stuckLogged = false;
    bool _answering = false;
    int _anythingIndex = 0;
    float2 _heading{0, 1};
    float2 _stick{0, 0};
};

}  // namespace shoal
