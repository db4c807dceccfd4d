#pragma once

#include <string>
#include <vector>

#include "flock/XorShift32.h"
#include "map/GameMap.h"
#include "map/MapChunk.h"
#include "platform/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "progression/CResources.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "world/GlobeControl.h"

namespace shoal::test {

// A game at a chosen level with a globe (no land unless given) and the stored place (lat, lon).
class MapFixture : public PrefsFixture {
protected:
    void SetUp() override {
        ResetGame();
        // Each test brings the templates it needs.
        Resources::ClearTemplates();
        CResources::Clear();
        PrefsFixture::SetUp();
        GameConfig::InitDefaults();
    }
    void TearDown() override {
        ResetGame();
        PrefsFixture::TearDown();
    }

    GlobeControl& MakeGlobe(float lat, float lon, std::vector<GlobePolygons> land = {}) {
        GameOptions::SetLatitude(lat);
        GameOptions::SetLongitude(lon);
        GlobeControl& globe = GameObject::Create("Globe").AddComponent<GlobeControl>();
        globe.SetPolygons(std::move(land));
        World::Current().RunStarts();
        return globe;
    }

    // A cell as the map makes one, at this corner, level and budget.
    static MapChunk& MakeChunk(int lat, int lon, float budget, int hunters = 0, bool land = false) {
        GameObject& object = GameObject::Create("Chunk");
        MapChunk& chunk = object.AddComponent<MapChunk>();
        chunk.Latitude = lat;
        chunk.Longitude = lon;
        chunk.IsLand = land;
        chunk.Hash = GameMap::CellHash(lat, lon);
        chunk.Hunters = hunters;
        chunk.Generate(budget, GameMap::kChunkSize / 3.0f);
        return chunk;
    }

    // An empty object template at `path`, with `build` run on its copies.
    static void Template(std::string path, std::function<void(GameObject&)> build = {}) {
        ObjectTemplate t;
        t.name = path.substr(path.rfind('/') + 1);
        t.build = build ? std::move(build) : [](GameObject&) {};
        Resources::RegisterTemplate(std::move(path), std::move(t));
    }

    // Every sea-floor template, empty.
    static void FloorTemplates() {
        for (int n = 0; n <= 21; ++n) Template("Prefab/Env/E" + std::to_string(n));
        for (int n = 0; n < 5; ++n) Template("Prefab/Env/G" + std::to_string(n));
        for (int n = 0; n < 3; ++n) Template("Prefab/Env/P" + std::to_string(n));
    }
};

}  // namespace shoal::test
