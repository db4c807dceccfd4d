#pragma once

#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/scene/Component.h"

namespace shoal {

// The background music: a random track from the play list after another, for the whole run.
// It follows the player's sound setting and the ad service's requests to be quiet; a paused
// track resumes where it stopped, and only a track that ran out draws the next one.
class GameMusic final : public Component {
public:
    // Track names as the audio device knows them ("music_reef").
    std::vector<std::string> PlayList;
    float Volume = 0.6f;

    // The tracks we ship.
    static std::vector<std::string> DefaultPlayList();
    // A music object that survives scene changes, playing `playList`.
    static GameMusic& Create(std::vector<std::string> playList);
    // The first music object made; nullptr before it and after it is gone.
    static GameMusic* Instance();

    // On the first music object: Play clears the pause and plays, Pause holds the music.
    static void Play();
    static void Pause();
    // Play when the sound setting is on, otherwise Pause: after the setting was toggled.
    static void PlayPause();
    // The ad service asks for quiet (true) and gives the music back (false); ignored while the
    // sound setting is off.
    static void OnPauseGameMusic(bool pause);

    // The index into PlayList of the current track.
    int song() const { return _song; }
    bool paused() const { return _paused; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // False (and one log line) when the play list is empty.
    bool HasTracks();
    void PlayCurrent();
    void DoPlay();
    void DoPause();

    int _song = 0;
    bool _paused = false;
    bool _emptyLogged = false;
    EventToken _adPauseToken = 0;
};

}  // namespace shoal
