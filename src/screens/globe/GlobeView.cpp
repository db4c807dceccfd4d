#include "screens/globe/GlobeView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/ui/RectTransform.h"
#include "progression/GameOptions.h"
#include "world/GlobeControl.h"

namespace shoal {
namespace {

// The land picture of the run, rebuilt only when the globe's polygons are others.
struct LandCache {
    size_t polygons = SIZE_MAX;
    size_t points = SIZE_MAX;
    std::shared_ptr<const LandMask> mask;
};

LandCache& Cache() {
    return Locator<LandCache>::value();
}

// The renderer keeps every texture it made: a globe that goes gives its texture to the next one.
struct TexturePool {
    IRenderer* renderer = nullptr;
    std::vector<TextureId> free;
};

TexturePool& Pool() {
    return Locator<TexturePool>::value();
}

// Far jumps (a new level far away, a pole crossing) start a new trail instead of a line across the globe.
constexpr float kTrailBreak = 20.0f;

}  // namespace

std::shared_ptr<const LandMask> GlobeView::SceneLand() {
    const GlobeControl* globe = GlobeControl::Instance();
    static const std::vector<GlobePolygons> kNone;
    const std::vector<GlobePolygons>& polygons = globe ? globe->Polygons : kNone;
    size_t points = 0;
    for (const GlobePolygons& p : polygons) points += p.Points.size();
    LandCache& cache = Cache();
    if (!cache.mask || cache.polygons != polygons.size() || cache.points != points) {
        cache.polygons = polygons.size();
        cache.points = points;
        cache.mask = std::make_shared<const LandMask>(polygons);
    }
    return cache.mask;
}

void GlobeView::SetPlace(float2 latLon) {
    _place = latLon;
}

void GlobeView::SetPath(std::vector<float2> path) {
    _path = std::move(path);
    _pathChanged = true;
}

void GlobeView::ClearTrail() {
    _path.clear();
    _pathChanged = true;
}

void GlobeView::SetLand(std::shared_ptr<const LandMask> land) {
    _land = std::move(land);
    _landGiven = _land != nullptr;
}

void GlobeView::Start() {
    if (mode == Mode::FollowShark) _place = {GameOptions::Latitude(), GameOptions::Longitude()};
}

void GlobeView::LateUpdate() {
    if (mode == Mode::FollowShark) FollowShark();
}

void GlobeView::FollowShark() {
    const GlobeControl* globe = GlobeControl::Instance();
    if (!globe) return;
    const float2 reading{globe->Latitude, globe->Longitude};
    // The globe's first reading may be from before any position update: wait for one that moves.
    if (!_seen) {
        _seen = reading;
        return;
    }
    if (reading == *_seen) return;
    _seen = reading;
    _place = reading;
    if (!_path.empty() && glm::length(_place - _path.back()) > kTrailBreak) _path.clear();
    if (_path.empty() || glm::length(_place - _path.back()) >= kTrailStep) {
        _path.push_back(_place);
        if (_path.size() > kTrailPoints) _path.erase(_path.begin());
        _pathChanged = true;
    }
}

bool GlobeView::NeedsRedraw(int size, const LandMask* land) const {
    if (_pathChanged || land != _drawnLand || size != _picture.width) return true;
    return std::abs(_place.x - _drawnPlace.x) >= kRedrawStep || std::abs(_place.y - _drawnPlace.y) >= kRedrawStep;
}

void GlobeView::Draw(UiDrawContext& context) {
    const UiRect screen = _screen ? *_screen : rectTransform().ScreenRect();
    const Color c = DrawColor(context);
    if (screen.Empty() || c.a <= 0.0f || context.renderer == nullptr) return;
    const float side = std::min(screen.width(), screen.height());
    const int size = std::clamp(static_cast<int>(std::lround(side)), 8, kMaxPixels);
    // The scene's land may come after the first picture (the globe reads it at its first frame).
    if (!_landGiven) _land = SceneLand();

    if (_renderer != context.renderer) {
        _renderer = context.renderer;
        _texture = 0;
    }
    // While the view keeps moving (a drag turns it), pictures of half the pixels, stretched; once
    // it rests, the sharp one.
    const int64_t frame = Time::FrameCount();
    const bool moving = _texture != 0 && NeedsRedraw(_picture.width, _land.get()) && frame - _lastRedraw <= 1;
    const int want = moving ? std::max(8, size / 2) : size;
    if (_texture == 0 || NeedsRedraw(want, _land.get())) {
        _lastRedraw = frame;
        _picture.width = want;
        _picture.height = want;
        GlobeStyle look = style;
        look.markStops = look.markStops || mode == Mode::Journey;
        // The shark's trail runs on to the marker; a journey's path ends where it ends.
        std::vector<float2> line = _path;
        if (mode == Mode::FollowShark && !line.empty() && line.back() != _place) line.push_back(_place);
        DrawGlobe(_picture, *_land, _place, _place, line, look);
        ++_redraws;
        _pathChanged = false;
        _drawnPlace = _place;
        _drawnLand = _land.get();
        TexturePool& pool = Pool();
        if (pool.renderer != _renderer) pool = {_renderer, {}};
        if (_texture == 0 && !pool.free.empty()) {
            _texture = pool.free.back();
            pool.free.pop_back();
        }
        if (_texture == 0) {
            _texture = _renderer->CreateTexture(_picture, true);
        } else {
            _renderer->UpdateTexture(_texture, _picture);
        }
    }
    const float2 mid = screen.center();
    ScreenQuad quad;
    quad.min = mid - float2(side * 0.5f);
    quad.max = mid + float2(side * 0.5f);
    quad.color = c;
    quad.texture = _texture;
    context.Add(quad);
}

void GlobeView::OnDestroy() {
    TexturePool& pool = Pool();
    if (_texture != 0 && pool.renderer == _renderer) pool.free.push_back(_texture);
    _texture = 0;
    Graphic::OnDestroy();
}

}  // namespace shoal
