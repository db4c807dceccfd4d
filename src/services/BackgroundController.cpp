/*
 * Sizes a background strip to the banner height that SDKManager reports. One controller owns the
 * subscription and survives scene loads, while the last height lives in static state, so a later
 * controller can apply it in Start before any new report.
 */
#include "services/BackgroundController.h"

#include "platform/Services.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/SDKManager.h"

namespace shoal {
namespace {

struct BackgroundState {
    BackgroundController* instance = nullptr;
    int height = 0;
};

BackgroundState& backgroundControllerState() {
    static BackgroundState s;
    return s;
}

// Initialised for the side effect of registering Reset; the value itself is not read.
[[maybe_unused]] const bool kBackgroundControllerResetRegistered =
    Services::Register("BackgroundController", &BackgroundController::Reset, ServiceTier::Objects);

}  // namespace

int BackgroundController::RememberedHeight() {
    return backgroundControllerState().height;
}

void BackgroundController::Reset() {
    backgroundControllerState() = BackgroundState{};
}

void BackgroundController::Awake() {
    BackgroundState& s = backgroundControllerState();
    // A duplicate leaves before becoming owner, so its Start and OnDestroy do nothing to the
    // subscription or the shared state.
    if (s.instance != nullptr && s.instance != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    s.instance = this;
    _owner = true;
    gameObject().SetDontDestroyOnLoad();
}

// The scene values are set by now.
void BackgroundController::Start() {
    if (!_owner) return;
    _token = SDKManager::OnBannerStatus().Subscribe([this](int height) { Apply(height); });
    if (backgroundControllerState().height > 0) Apply(backgroundControllerState().height);
}

void BackgroundController::Apply(int height) {
    // Stored before the image check, so RememberedHeight is right even without an image.
    backgroundControllerState().height = height;
    if (backgroundImage == nullptr) return;
    RectTransform& rect = backgroundImage->rectTransform();
    const float imageHeight = height > 0 ? static_cast<float>(height + 20) : 0.0f;
    // The strip's anchors meet vertically, so its height is the size's y; the width stays.
    rect.sizeDelta.y = imageHeight;
    // A height of 50 gives a strip of 70 at y = 35 - 10 = 25; zero or less collapses it to 0 at y
    // = 0.
    rect.anchoredPosition.y = imageHeight > 0 ? imageHeight * 0.5f - 10.0f : 0.0f;
    backgroundImage->gameObject().SetActive(true);
}

void BackgroundController::OnDestroy() {
    if (!_owner) return;
    if (_token != 0) SDKManager::OnBannerStatus().Unsubscribe(_token);
    // The height is kept for the next controller; only Reset clears it.
    if (backgroundControllerState().instance == this) backgroundControllerState().instance = nullptr;
}

}  // namespace shoal
