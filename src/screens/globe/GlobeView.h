#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/Graphic.h"
#include "screens/globe/GlobeRaster.h"

namespace shoal {

// A small Earth in the UI: the globe seen from above the place it is centred on, with a marker
// there and a line behind it. Following the shark (the default), it centres on where the globe
// says the shark is and draws the way it swam; a journey shows a given path with a dot at each
// level's start. The picture is drawn on the CPU into a texture of the element's pixel size, only
// when the view has moved, the line has grown or the size has changed; while it keeps moving frame
// after frame, at half the pixels.
class GlobeView : public Graphic {
public:
    enum class Mode { FollowShark, Journey };
    Mode mode = Mode::FollowShark;
    GlobeStyle style;

    static constexpr float kTrailStep = 0.25f;  // degrees swum between two points of the trail
    static constexpr size_t kTrailPoints = 120;
    static constexpr float kRedrawStep = 0.02f;  // degrees the centre moves before the picture is redrawn
    static constexpr int kMaxPixels = 512;

    // The place shown (centre and marker); following the shark, the shark's place replaces it.
    void SetPlace(float2 latLon);
    float2 place() const { return _place; }
    // The line drawn, oldest first (a journey's places; the shark's trail when following it).
    void SetPath(std::vector<float2> path);
    const std::vector<float2>& path() const { return _path; }
    void ClearTrail();
    // The land drawn; by default the globe's polygons, rasterised once per run.
    void SetLand(std::shared_ptr<const LandMask> land);
    // Draws into these screen pixels instead of the element's rectangle (a copy that follows
    // something not laid out, such as the stick's ring); none: back to the layout.
    void PlaceOnScreen(std::optional<UiRect> screen) { _screen = screen; }

    // The last picture and how many times it was drawn (tests, screenshots).
    const ImageRGBA& picture() const { return _picture; }
    int redraws() const { return _redraws; }

    // The land of the scene's globe (GlobeControl), rasterised once for as long as it is the same.
    static std::shared_ptr<const LandMask> SceneLand();

    void Draw(UiDrawContext& context) override;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void FollowShark();
    bool NeedsRedraw(int size, const LandMask* land) const;

    float2 _place{0, 0};
    std::vector<float2> _path;
    std::shared_ptr<const LandMask> _land;
    bool _landGiven = false;  // SetLand chose it; otherwise the scene's, asked at every picture
    std::optional<UiRect> _screen;
    // Following: the globe's last reading, so that only a new one moves the view.
    std::optional<float2> _seen;

    ImageRGBA _picture;
    IRenderer* _renderer = nullptr;
    TextureId _texture = 0;
    int _redraws = 0;
    int64_t _lastRedraw = -10;  // frame of the last picture
    bool _pathChanged = true;
    float2 _drawnPlace{1e9f, 1e9f};
    const LandMask* _drawnLand = nullptr;
};

}  // namespace shoal
