/*
 * Moves the game between menu, running level and ended level, and keeps the score, coins and
 * mission counts for eaten fish. Each move sets the driver state through Enter, and the outside
 * parts (shark, boss, globe, haptics) are reached through GameHooks, so the same code runs when
 * some of them are absent. DoShowMenu comes first, since it installs the driver and the level-end
 * listener and pauses the game. A level then runs from DoStartGame to DoEndGame, with
 * DoResumeAfterRevive leading back into it and DoBackToMenu clearing up.
 */
#include "flow/GameBase.h"

#include <fmt/format.h>

#include "flock/FishKind.h"
#include "game/GameHooks.h"
#include "missions/GameMissions.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/scene/Scheduler.h"
#include "progression/GameColors.h"
#include "progression/GameConfig.h"
#include "progression/GameJourney.h"
#include "progression/GameOptions.h"
#include "screens/missions/ShowAfterLevel.h"
#include "services/GameAds.h"
#include "services/GameEvents.h"

namespace shoal {
namespace {
// The value is never read; initialising it at program start is what registers the reset function.
[[maybe_unused]] const bool kGameBaseResetRegistered =
    Services::Register("GameBase", &GameBase::ResetForTests, ServiceTier::Game);
// The driver as the parts below it reach it.
class BaseDriver final : public IGameDriver {
public:
    void DoEatFish(int type) override { GameBase::DoEatFish(type); }
    void DoVibrate() override { GameBase::DoVibrate(); }
    void DoVibrateSoft() override { GameBase::DoVibrateSoft(); }
    void DoSoundTap() override { GameBase::DoSoundTap(); }
};

// InstallDriver is given this object's address, so it has static lifetime.
BaseDriver kDriver;

}  // namespace

const char* DriverStateName(DriverState state) {
    switch (state) {
        case DriverState::Splash: return "splash";
        case DriverState::Menu: return "menu";
        case DriverState::Playing: return "playing";
        case DriverState::LevelEnded: return "level_ended";
    }
    return "unknown";
}

// The progress lives behind the Locator so that ResetForTests can drop it as a whole. Don't hold
// the reference across that call.
GameBase::Progress& GameBase::S() {
    return Locator<Progress>::value();
}

void GameBase::Enter(DriverState state) {
    S().state = state;
    if (S().visited.empty() || S().visited.back() != state) S().visited.push_back(state);
}

void GameBase::Init() {
    InstallDriver(&kDriver);
    Time::SetTargetFrameRate(60);
    Log::Message(fmt::format("[game] init:{}/{} id: {}", SHOAL_VERSION, kEngineVersion, kAppIdentifier));
}

void GameBase::InitGameBase() {
    if (S().initialised) return;
    // Set before the calls below, so that a nested call returns at once.
    S().initialised = true;
    GameHooks& hooks = GameHooks::Current();
    if (hooks.playerShark->Exists()) hooks.playerShark->SetPlaying(false);
    GameEvents::Init();
    GameConfig::Init();
    Log::Message("[platform] init");
    GameOptions::Init();
    GameAds::Init();
    GameMissions::Init();
}

void GameBase::DoShowMenu() {
    // The parts below reach the driver from the first menu on, also in a scene built without the
    // start-up (tests, tools).
    InstallDriver(&kDriver);
    // Works on a copy of the current hooks: Install swaps each null entry for its default, so a
    // set holding just levelEnd would throw out the shark, boss and other hooks already installed.
    GameHooks hooks = GameHooks::Current();
    hooks.levelEnd = &ShowAfterLevel::Listener();
    GameHooks::Install(hooks);
    Pause = true;
    GameHooks::Current().playerShark->SetPlaying(false);
    Input::SetTouchControlsEnabled(false);
    Enter(DriverState::Menu);
}

void GameBase::DoStartGame() {
    GameHooks& hooks = GameHooks::Current();
    // Clears the last level's counts before the mission and the shark are set up for the new one.
    ResetGameValues();
    GameMissions::StartLevel();
    hooks.playerShark->ResetForLevel();
    hooks.playerShark->SetPlaying(true);
    if (GameOptions::LevelIsBoss()) hooks.boss->SpawnBoss();
    Input::SetTouchControlsEnabled(true);
    hooks.globe->MarkTouchSurfaceDirty();
    Pause = false;
    Enter(DriverState::Playing);
    GameEvents::LevelStart();
    GameColors::New();
    GameJourney::RecordLevelStart();
}

// Runs at a level's start and again on the way back to the menu, so whatever needs the level's
// score or coins must read them first. LevelIsGold and Adventure are not cleared here, because the
// screen controller sets them before DoStartGame calls this.
void GameBase::ResetGameValues() {
    GameHooks::Current().boosters->ResetBoosters();
    GameOptions::LevelRevived = false;
    GameOptions::LevelScore = 0;
    GameOptions::LevelSharks = 0;
    GameOptions::LevelFishes = 0;
    GameOptions::LevelCoins = 0;
    GameOptions::LevelComboFishes = 0;
    GameOptions::LevelStart = static_cast<float>(Time::RealtimeSinceStartup());
    GameOptions::LevelKilledByHunter = false;
    GameOptions::LevelBossEaten = false;
    GameMissions::ResetValues();
    GameHooks::Current().globe->ResetTravelDistance();
}

void GameBase::DoEndGame() {
    Pause = true;
    GameHooks::Current().playerShark->SetPlaying(false);
    Input::SetTouchControlsEnabled(false);
    Enter(DriverState::LevelEnded);
    // Raised after the state has changed, so listeners already see LevelEnded; the after-level
    // screen follows once they have run.
    OnLevelEnd.Raise();
    GameHooks::Current().levelEnd->ShowAfterLevel();
}

void GameBase::DoBackToMenu() {
    ResetGameValues();
    GameHooks::Current().playerShark->ResetToStartPosition();
    GameHooks::Current().boss->RemoveBoss();
    Enter(DriverState::Menu);
}

void GameBase::DoResumeAfterRevive() {
    Pause = false;
    Enter(DriverState::Playing);
}

// In a free swim (Adventure) a fish counts for score and fish total but brings no coins or mission
// progress.
void GameBase::DoEatFish(int type) {
    GameOptions::LevelScore += 1;
    GameOptions::LevelFishes += 1;
    if (!GameOptions::Adventure) {
        GameHooks& hooks = GameHooks::Current();
        const float bonus = GameOptions::UBonusCurrent();
        const auto flash = [&](const Color& color) { hooks.playerShark->FlashColor(color, 0.8f); };
        switch (static_cast<FishKind>(type)) {
            case FishKind::Gold:
                // With a coin scale of 2 and a bonus of 1.5 a gold fish brings 2 * 50 * 1.5 = 150
                // coins.
                GameOptions::LevelCoins += GameOptions::LevelCoinsScale * 50.0f * bonus;
                flash(GameColors::Gold());
                GameMissions::AddValue(GameMissions::KeyGold, 1);
                GameOptions::AddAchgoldFish(1);
                break;
            case FishKind::Power:
                flash(GameColors::Power());
                GameMissions::AddValue(GameMissions::KeyPower, 1);
                break;
            case FishKind::RandomColour:
                flash(Color(Random::Value(), Random::Value(), Random::Value(), 1.0f));
                GameMissions::AddValue(GameMissions::KeyFish, 1);
                break;
            case FishKind::Eel: GameMissions::AddValue(GameMissions::KeyEel, 1); break;
            case FishKind::Puffer: GameMissions::AddValue(GameMissions::KeyPuffer, 1); break;
            case FishKind::Crescent:
                GameMissions::AddValue(GameMissions::KeyCresc, 1);
                GameOptions::SetCrescentFish(GameOptions::CrescentFish() + 1);
                break;
            case FishKind::Flounder: GameMissions::AddValue(GameMissions::KeyFlounder, 1); break;
            default: GameMissions::AddValue(GameMissions::KeyFish, 1); break;
        }
        // Comes on top of the switch, for whatever kind was eaten: at scale 1 and bonus 1 an eel
        // brings 5 coins here besides its own mission count.
        if (GameOptions::LevelAllFishIsGold || GameOptions::LevelIsGold) {
            GameOptions::AddAchgoldFish(1);
            GameMissions::AddValue(GameMissions::KeyGold, 1);
            GameOptions::LevelCoins += GameOptions::LevelCoinsScale * 5.0f * bonus;
        }
    }
    // Raised last, so listeners read the updated counts.
    OnFishEated.Raise();
    DoVibrate();
}

void GameBase::DoVibrate() {
    // While the flag is up, further light impacts are dropped rather than queued: of fish eaten at
    // 0, 0.05 and 0.12 the first and third are felt. DoVibrateSoft has no such limit.
    if (!GameOptions::Vibrate() || isVibrate) return;
    isVibrate = true;
    GameHooks::Current().haptics->LightImpact();
    Scheduler::After(0.1, [] { isVibrate = false; });
}

void GameBase::DoVibrateSoft() {
    if (!GameOptions::Vibrate()) return;
    GameHooks::Current().haptics->SoftImpact();
}

void GameBase::DoSoundTap() {
    if (!GameOptions::Sound()) return;
    GameHooks::Current().haptics->PlayTapSound();
}

void GameBase::ResetForTests() {
    GameCore::Reset();
    // A test may end before the scheduled callback has lowered the flag, which would silence the
    // next test's vibration.
    isVibrate = false;
    Locator<Progress>::reset();
}

}  // namespace shoal
