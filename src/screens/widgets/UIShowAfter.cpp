/*
 * Hides a locked element through its Panel, adding one if needed, then polls the mission number
 * each frame and fades the element in once.
 */
#include "screens/widgets/UIShowAfter.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiTweens.h"
#include "progression/GameOptions.h"

namespace shoal {

void UIShowAfter::Start() {
    // With Mission at 8, the element is hidden while GameOptions::Mission() is 8 or less and
    // appears from 9.
    if (Mission < GameOptions::Mission()) return;
    _canvasGroup = GetComponent<Panel>();
    if (_canvasGroup == nullptr) _canvasGroup = &gameObject().AddComponent<Panel>();
    _canvasGroup->alpha = 0;
    _canvasGroup->interactable = false;
    _canvasGroup->blocksRaycasts = false;
    _needShow = true;
}

void UIShowAfter::LateUpdate() {
    if (!_needShow || _canvasGroup == nullptr || Mission >= GameOptions::Mission()) return;
    _canvasGroup->interactable = true;
    _canvasGroup->blocksRaycasts = true;
    UiTweens::Fade(*_canvasGroup, 1, kFadeSeconds);
    _needShow = false;
}

}  // namespace shoal
