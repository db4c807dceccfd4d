#pragma once

namespace shoal {

// The game's short sounds: the tap of a button, the eat of a fish, the coin of a coin flight.
// Each plays only while the player's sound setting is on.
class GameSounds {
public:
    static constexpr const char* kTap = "tap";
    static constexpr const char* kEat = "eat";
    static constexpr const char* kCoin = "coin";

    // Every eaten fish gives the eat sound from now on (once per run; later calls change nothing).
    static void Start();

    static void PlayTap();
    // Not over itself: while one eat sound plays, the next fish is silent.
    static void PlayEat();
    static void PlayCoin();
};

}  // namespace shoal
