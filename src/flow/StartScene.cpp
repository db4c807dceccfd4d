#include "flow/StartScene.h"

#include "flow/SplashUI.h"
#include "platform/Time.h"
#include "platform/remote/RemoteConfig.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace shoal {
namespace {

class RemoteConfigUpdater final : public Component {
public:
    explicit RemoteConfigUpdater(RemoteConfig& remote) : _remote(remote) {}

protected:
    void Update() override { _remote.Update(Time::DeltaTime()); }

private:
    RemoteConfig& _remote;
};

}  // namespace

void StartRemoteConfigUpdates(RemoteConfig& remote) {
    GameObject& object = GameObject::Create("RemoteConfig");
    object.SetDontDestroyOnLoad();
    object.AddComponent<RemoteConfigUpdater>(remote);
}

void BuildStartScene(const StartSceneSettings& settings) {
    const UiLayout layout = UiLayout::Build("splash");
    // Without its layout the splash still loads the game, with nothing to show.
    GameObject& root = layout.root() != nullptr ? *layout.root() : GameObject::Create("Splash");
    // The splash stays over the game scene until a second after it has loaded.
    root.SetDontDestroyOnLoad();

    SplashUI& splash = root.AddComponent<SplashUI>();
    splash.splashDuration = settings.splashDuration;
    splash.NotSupports = layout.Find<GameObject>("NotSupports");
    splash.ProgressBar = layout.Find<Image>("ProgressBar");
    splash.ProgressTxet = layout.Find<Text>("ProgressTxet");
    splash.remoteConfig = settings.remoteConfig;
}

}  // namespace shoal
