/*
 * Drives the splash from its frame step: the bar gains one percent a frame, and once the remote
 * configuration is ready the game is initialised and a routine loads the game scene. The busy
 * flag, set by the timed path and by the button alike, keeps the frame step from starting a load
 * after that.
 */
#include "flow/SplashUI.h"

#include <fmt/format.h>

#include "flow/GameBase.h"
#include "platform/Device.h"
#include "platform/Time.h"
#include "platform/remote/RemoteConfig.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace shoal {

void SplashUI::Start() {
    _timeCounter = 0;
    _busy = false;
    Time::SetTargetFrameRate(60);
    _support = Device::SupportsInstancing();
    if (NotSupports) NotSupports->SetActive(!_support);
}

void SplashUI::Update() {
    // The bar fills in 100 frames whatever the loading does.
    if (_curProgressValue < _progressValue) {
        ++_curProgressValue;
        if (ProgressBar) ProgressBar->SetFillAmount(static_cast<float>(_curProgressValue) / 100.0f);
        if (ProgressTxet) ProgressTxet->SetText(fmt::format("{}%", _curProgressValue));
    }
    if (_busy) return;
    // Time spent waiting for the configuration counts too: with a 2 s splash and a configuration
    // ready at 3 s, the load starts on that same frame.
    _timeCounter += Time::DeltaTime();
    if (remoteConfig && !remoteConfig->IsReady()) return;
    GameBase::InitGameBase();  // once per application start
    if (_support && _timeCounter >= splashDuration) {
        _busy = true;
        StartRoutine(LoadGameScene());
    }
}

void SplashUI::ChangeScene() {
    _busy = true;
    StartRoutine(LoadGameScene());
}

Routine SplashUI::LoadGameScene() {
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(kGameScene);
    std::function<bool()> loaded = [load] { return load->isDone(); };
    co_await WaitUntil(loaded);
    co_await WaitSeconds{1.0};
    GameObject::Destroy(gameObject());
}

}  // namespace shoal
