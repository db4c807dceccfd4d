#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace shoal {

class GameObject;

// A button that only some distribution channels show: hidden until it knows the channel.
class ChannelController : public Component {
public:
    enum class ChannelType { OppoCenter = 0, VivoFeedBack = 1, VivoWindow = 2 };

    // Scene values.
    ChannelType channelType = ChannelType::OppoCenter;
    GameObject* feedBackWindow = nullptr;

    // Whether a button of this type shows on the channel.
    static bool ShownOn(ChannelType type, std::string_view channel);

protected:
    void Start() override;

private:
    void OnClick();
};

}  // namespace shoal
