/*
 * Keeps a strip behind the banner sized to the banner's reported height. Awake lets one instance
 * own the job, Start subscribes that owner to the banner reports, and Apply stores each height and
 * resizes the image. The instance pointer and the height live in static state, so the height
 * outlasts the component.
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

BackgroundState& state() {
    static BackgroundState s;
    return s;
}

[[maybe_unused]] const bool kResetRegistered =
    Services::Register("BackgroundController", &BackgroundController::Reset, ServiceTier::Objects);

}  // namespace

int BackgroundController::RememberedHeight() {
    return state().height;
}

void BackgroundController::Reset() {
    state() = BackgroundState{};
}

void BackgroundController::Awake() {
    BackgroundState& s = state();
    if (s.instance != nullptr && s.instance != this) {
        // The duplicate leaves with _owner still false, so its Start and OnDestroy touch neither
        // the subscription nor the shared state.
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
    // Takes up the remembered height at once instead of waiting for the next report.
    if (state().height > 0) Apply(state().height);
}

void BackgroundController::Apply(int height) {
    // Stored before the image check, so the height is remembered even without an image.
    state().height = height;
    if (backgroundImage == nullptr) return;
    RectTransform& rect = backgroundImage->rectTransform();
    // A height of 50 gives a strip 70 high at y = 70 / 2 - 10 = 25; a height of 0 or less
    // collapses it to 0.
    const float imageHeight = height > 0 ? static_cast<float>(height + 20) : 0.0f;
    // The strip's anchors meet vertically, so its height is the size's y; the width stays.
    rect.sizeDelta.y = imageHeight;
    rect.anchoredPosition.y = imageHeight > 0 ? imageHeight * 0.5f - 10.0f : 0.0f;
    backgroundImage->gameObject().SetActive(true);
}

void BackgroundController::OnDestroy() {
    if (!_owner) return;
    if (_token != 0) SDKManager::OnBannerStatus().Unsubscribe(_token);
    // Reset may already have cleared the pointer, or another instance may hold it by now.
    if (state().instance == this) state().instance = nullptr;
}

}  // namespace shoal
