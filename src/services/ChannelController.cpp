/*
 * Shows a button on the distribution channels it belongs to and gives it its click action. Start
 * wires the click and then applies ShownOn to the current channel; OnClick acts by the same
 * channelType.
 */
#include "services/ChannelController.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "services/SDKManager.h"

namespace shoal {

bool ChannelController::ShownOn(ChannelType type, std::string_view channel) {
    switch (type) {
        case ChannelType::OppoCenter: return channel == "oppo";
        case ChannelType::VivoFeedBack: return channel == "vivo";
        case ChannelType::VivoWindow: return true;
    }
    // Reached only by a value outside the enum, which stays hidden.
    return false;
}

// At first activation, once the scene values are set.
void ChannelController::Start() {
    if (Button* button = GetComponent<Button>()) button->AddListener([this] { OnClick(); });
    gameObject().SetActive(ShownOn(channelType, SDKManager::Channel()));
}

void ChannelController::OnClick() {
    switch (channelType) {
        case ChannelType::OppoCenter: SDKManager::ShowMoreGames(); break;
        case ChannelType::VivoFeedBack:
            if (feedBackWindow != nullptr) feedBackWindow->SetActive(true);
            break;
        case ChannelType::VivoWindow:
            // Closes the window that a VivoFeedBack button opens.
            if (feedBackWindow != nullptr) feedBackWindow->SetActive(false);
            break;
    }
}

}  // namespace shoal
