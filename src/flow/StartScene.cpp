#include "flow/StartScene.h"

#include "flow/SplashUI.h"
#include "platform/Time.h"
#include "platform/remote/RemoteConfig.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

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

const Color kSea{0x44 / 255.0f, 0xAF / 255.0f, 0xF2 / 255.0f, 1.0f};
const Color kDeepSea{0x00 / 255.0f, 0x2A / 255.0f, 0x46 / 255.0f, 1.0f};
const Color kWhite{1, 1, 1, 1};
const Color kGold{1.0f, 0.63f, 0.0f, 1.0f};

}  // namespace

void StartRemoteConfigUpdates(RemoteConfig& remote) {
    GameObject& object = GameObject::Create("RemoteConfig");
    object.SetDontDestroyOnLoad();
    object.AddComponent<RemoteConfigUpdater>(remote);
}

void BuildStartScene(const StartSceneSettings& settings) {
    Canvas& canvas = UiBuilder::CreateCanvas("Splash", nullptr, {1080, 1920}, 100);
    GameObject& root = canvas.gameObject();
    // The splash stays over the game scene until a second after it has loaded.
    root.SetDontDestroyOnLoad();

    UiBuilder::CreateImage("Background", root, UiAnchors::Stretch(), {}, kSea);
    UiBuilder::CreateText("Title", root, UiAnchors::At({0.5f, 0.62f}, {900, 220}), "Shoal", 150, kWhite);
    UiBuilder::CreateText("Subtitle", root, UiAnchors::At({0.5f, 0.54f}, {900, 90}), "鲨鱼大海洋", 56, kWhite);

    GameObject& bar = UiBuilder::CreateElement("Progress", root, UiAnchors::At({0.5f, 0.2f}, {760, 44})).gameObject();
    UiBuilder::CreateImage("Track", bar, UiAnchors::Stretch(), "progress_bg", kDeepSea);
    Image& fill = UiBuilder::CreateFilledImage("ProgressBar", bar, UiAnchors::Stretch(4), "progress_fill",
                                               Image::FillMethod::Horizontal, 0, kGold);
    Text& percent =
        UiBuilder::CreateText("ProgressTxet", root, UiAnchors::At({0.5f, 0.2f}, {400, 80}, {0, 70}), "0%", 44, kWhite);

    Panel& notSupports = UiBuilder::CreatePanel("NotSupports", root, UiAnchors::Stretch());
    UiBuilder::CreateImage("Shade", notSupports.gameObject(), UiAnchors::Stretch(), {}, {0, 0, 0, 0.75f});
    UiBuilder::CreateText("Message", notSupports.gameObject(), UiAnchors::Center({900, 300}),
                          "抱歉，您的设备不支持本游戏", 54, kWhite);
    notSupports.gameObject().SetActive(false);

    SplashUI& splash = root.AddComponent<SplashUI>();
    splash.splashDuration = settings.splashDuration;
    splash.NotSupports = &notSupports.gameObject();
    splash.ProgressBar = &fill;
    splash.ProgressTxet = &percent;
    splash.remoteConfig = settings.remoteConfig;
}

}  // namespace shoal
