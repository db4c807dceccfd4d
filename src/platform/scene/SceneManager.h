#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shoal {

// Progress of an asynchronous scene load; polled once per frame by whoever started it.
class AsyncOperation {
public:
    bool isDone() const { return _done; }
    float progress() const { return _done ? 1.0f : 0.0f; }

private:
    friend class SceneManager;
    bool _done = false;
};

// Scenes by name. A scene is a builder that creates its objects; loading one replaces the objects
// of the previous scene (except those kept with SetDontDestroyOnLoad).
class SceneManager {
public:
    using Builder = std::function<void()>;

    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);

    // Starts loading; the scene is built in the next delayed-call phase and the operation is then done.
    // An unknown name logs a line and the operation never completes.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Builds at once (the first scene of the run, tests).
    static void LoadScene(const std::string& name);

    static const std::string& ActiveScene();
    // Scene names loaded so far, in order.
    static const std::vector<std::string>& History();

    // Engine side.
    static void Update();
    static void Reset();
};

}  // namespace shoal
