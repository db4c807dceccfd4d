#include "actors/UIBonus.h"

#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "progression/GameColors.h"
#include "render/Camera.h"

namespace shoal {
namespace {

// Under the HUD: a label never hides a button.
constexpr int kLabelSortingOrder = -10;

}  // namespace

void UIBonus::SetText(std::string text) {
    _text = std::move(text);
    if (_label != nullptr) _label->SetText(_text);
}

void UIBonus::Start() {
    // The label lives on a canvas of its own beside the effect: the effect is in the world, the
    // label on the screen over it.
    _canvas = &UiBuilder::CreateCanvas("BonusLabel", nullptr, {1080, 1920}, kLabelSortingOrder);
    _label = &UiBuilder::CreateText("Label", _canvas->gameObject(), UiAnchors::At({0, 0}, {400, 90}), _text, kFontSize,
                                    GameColors::Gold());
    _label->bold = true;
    _label->wrap = false;
    GameObject& self = gameObject();
    Tweens::Scale(transform(), kGrowTo, kSeconds).OnComplete([&self] { GameObject::Destroy(self); });
    Place();
}

void UIBonus::LateUpdate() {
    _age += Time::DeltaTime();
    Place();
}

void UIBonus::OnDestroy() {
    if (_canvas != nullptr) GameObject::Destroy(_canvas->gameObject());
    _canvas = nullptr;
    _label = nullptr;
}

// Over the object's point on the water, at the object's scale, fading in its last second.
void UIBonus::Place() {
    if (_label == nullptr) return;
    const Camera* camera = Camera::main();
    GameObject& labelObject = _label->gameObject();
    if (camera == nullptr) {
        labelObject.SetActive(false);
        return;
    }
    const int2 screen = camera->screenSize();
    const float4 clip = camera->ViewProjection(camera->aspect()) * float4(transform().position(), 1);
    const bool visible = clip.w > 0 && screen.x > 0 && screen.y > 0;
    labelObject.SetActive(visible);
    if (!visible) return;
    const float2 ndc = float2(clip.x, clip.y) / clip.w;
    const float scale = _canvas->ScaleFactor(screen);
    const float2 pixels((ndc.x + 1) * 0.5f * static_cast<float>(screen.x),
                        (ndc.y + 1) * 0.5f * static_cast<float>(screen.y));
    _label->rectTransform().anchoredPosition = pixels / scale;
    const float3 s = transform().localScale;
    labelObject.transform().localScale = float3(s.x, s.x, 1);
    const float left = kSeconds - _age;
    _label->color.a = left < kFadeSeconds ? std::max(left / kFadeSeconds, 0.0f) : 1.0f;
}

}  // namespace shoal
