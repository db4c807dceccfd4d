#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace shoal {

class AsyncOperation;
class GameObject;
class Image;
class RemoteConfig;
class Text;

// The start scene: fills a progress bar over 100 frames, waits for the remote configuration,
// runs the game-wide initialisation once and, after the splash's minimum time, loads "game".
class SplashUI : public Component {
public:
    // Scene values.
    float splashDuration = 2.0f;
    std::string openUrl;
    GameObject* NotSupports = nullptr;
    Image* ProgressBar = nullptr;
    Text* ProgressTxet = nullptr;
    RemoteConfig* remoteConfig = nullptr;  // nullptr: treated as ready

    // For a button: load at once.
    void ChangeScene();

    bool busy() const { return _busy; }
    bool support() const { return _support; }
    int curProgressValue() const { return _curProgressValue; }
    float timeCounter() const { return _timeCounter; }

    static constexpr const char* kGameScene = "game";

protected:
    void Start() override;
    void Update() override;

private:
    Routine LoadGameScene();

    float _timeCounter = 0;
    bool _busy = false;
    bool _support = false;
    int _curProgressValue = 0;
    int _progressValue = 100;
};

}  // namespace shoal
