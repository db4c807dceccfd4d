#pragma once

namespace shoal {

class RemoteConfig;

struct StartSceneSettings {
    RemoteConfig* remoteConfig = nullptr;
    float splashDuration = 2.0f;  // long enough for the bar's 100 frames
};

// The remote configuration counts down and hands over its values every frame from the start of
// the run, on an object that outlives the scenes.
void StartRemoteConfigUpdates(RemoteConfig& remote);

// The splash: its canvas, progress bar, percentage and the not-supported panel.
void BuildStartScene(const StartSceneSettings& settings);

}  // namespace shoal
