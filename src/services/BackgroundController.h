#pragma once

#include "platform/Event.h"
#include "platform/scene/Component.h"

namespace shoal {

class Image;

// The strip behind the banner: one for the whole run, over scene changes (a second copy removes
// itself). It follows the banner's reported height, and a new copy takes over the last height.
class BackgroundController : public Component {
public:
    // Scene value.
    Image* backgroundImage = nullptr;

    // The banner height last reported (pixels), kept for the run.
    static int RememberedHeight();
    static void Reset();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Apply(int height);

    EventToken _token = 0;
    bool _owner = false;
};

}  // namespace shoal
