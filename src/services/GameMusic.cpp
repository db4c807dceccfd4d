/*
 * Keeps the audio device in step with the sound setting, the pause flag and the device's own
 * state. LateUpdate compares the three each frame, so a track that ran out is followed by another
 * without any callback. The static calls act on the one object that Awake put into TheFirst(), and
 * do nothing when there is none. Play and Pause change the flag that LateUpdate reads next.
 */
#include "services/GameMusic.h"

#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/scene/GameObject.h"
#include "progression/GameOptions.h"
#include "services/SDKManager.h"

namespace shoal {
namespace {

// The first music object; with the scene's objects, so it never outlives the one it names.
struct FirstGameMusic {
    GameMusic* music = nullptr;
};

FirstGameMusic& TheFirst() {
    return Locator<FirstGameMusic, ServiceTier::Objects>::value();
}

}  // namespace

std::vector<std::string> GameMusic::DefaultPlayList() {
    return {"music_reef", "music_drift", "music_current"};
}

GameMusic& GameMusic::Create(std::vector<std::string> playList) {
    GameObject& object = GameObject::Create("GameMusic");
    object.SetDontDestroyOnLoad();
    GameMusic& music = object.AddComponent<GameMusic>();
    music.PlayList = std::move(playList);
    return music;
}

GameMusic* GameMusic::Instance() {
    return TheFirst().music;
}

void GameMusic::Awake() {
    if (!TheFirst().music) TheFirst().music = this;
    // The ad service asks for quiet while an ad plays.
    _adPauseToken = SDKManager::OnPauseGameMusic().Subscribe([](bool pause) { OnPauseGameMusic(pause); });
}

void GameMusic::OnDestroy() {
    SDKManager::OnPauseGameMusic().Unsubscribe(_adPauseToken);
    // Copies already awake do not move up into the empty place; only a music object that wakes
    // later fills it.
    if (TheFirst().music == this) TheFirst().music = nullptr;
}

void GameMusic::Start() {
    Audio::Device().SetMusicVolume(Volume);
    if (!PlayList.empty()) _song = Random::Range(0, static_cast<int>(PlayList.size()));
}

bool GameMusic::HasTracks() {
    if (!PlayList.empty()) return true;
    if (!_emptyLogged) Log::Warning("[music] the play list is empty; no music");
    _emptyLogged = true;
    return false;
}

void GameMusic::PlayCurrent() {
    if (!HasTracks()) return;
    // PlayList is public and may have been replaced by a shorter one: index 2 with two tracks left
    // falls back to 0.
    if (_song < 0 || _song >= static_cast<int>(PlayList.size())) _song = 0;
    Audio::Device().PlayMusic(PlayList[static_cast<size_t>(_song)]);
}

void GameMusic::LateUpdate() {
    // One device plays one track: later copies stay quiet.
    if (Instance() != this) return;
    IAudio& audio = Audio::Device();
    const MusicState state = audio.Music();
    // The setting may change anywhere; the music follows it without losing its place.
    if (!GameOptions::Sound()) {
        // _paused stays untouched here, so the music comes back by itself once the setting is on
        // again.
        if (state == MusicState::Playing) audio.PauseMusic();
        return;
    }
    // Without this check the next frame would resume what DoPause has just paused.
    if (_paused) return;
    if (state == MusicState::Paused) {
        audio.ResumeMusic();
    } else if (state == MusicState::Stopped && HasTracks()) {
        // The track just played may come again.
        _song = Random::Range(0, static_cast<int>(PlayList.size()));
        PlayCurrent();
    }
}

void GameMusic::DoPlay() {
    // Cleared even while the sound is off, so that LateUpdate may start the music when the setting
    // returns.
    _paused = false;
    if (!GameOptions::Sound()) return;
    IAudio& audio = Audio::Device();
    const MusicState state = audio.Music();
    if (state == MusicState::Paused) {
        audio.ResumeMusic();
    } else if (state == MusicState::Stopped) {
        PlayCurrent();
    }
}

void GameMusic::DoPause() {
    _paused = true;
    Audio::Device().PauseMusic();
}

void GameMusic::Play() {
    if (GameMusic* music = Instance()) music->DoPlay();
}

void GameMusic::Pause() {
    if (GameMusic* music = Instance()) music->DoPause();
}

void GameMusic::PlayPause() {
    if (GameOptions::Sound()) {
        Play();
    } else {
        Pause();
    }
}

void GameMusic::OnPauseGameMusic(bool pause) {
    if (!GameOptions::Sound()) return;
    if (pause) {
        Pause();
    } else {
        Play();
    }
}

}  // namespace shoal
