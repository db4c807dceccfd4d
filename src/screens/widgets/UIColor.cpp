/*
 * Tints the object's Image with the theme's background colour at kAlpha opacity on each enable, so
 * a changed theme shows at the next enable.
 */
#include "screens/widgets/UIColor.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "progression/GameColors.h"

namespace shoal {

void UIColor::OnEnable() {
    if (_image == nullptr) _image = GetComponent<Image>();
    if (_image == nullptr) return;
    const Color& background = GameColors::Background();
    _image->color = Color(background.r, background.g, background.b, kAlpha);
}

}  // namespace shoal
