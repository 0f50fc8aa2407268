#pragma once
// Scenes by name or build index (assets/scenes/build.json), loaded from assets/scenes/<Name>.json.
// Loading runs over frames: parse, build objects in batches, then the registered load phases (level
// records, navigation baking, ...). Progress goes 0 -> 0.9 and waits there until activation is allowed.
// Each phase keeps its work for one load in a job owned by that load. A load that fails (bad file,
// exception from data) or is replaced by another load cancels its jobs; the running scene stays as it was.
//
// A scene file: {"objects": [ object nodes, see Content.h ], ...other keys read by load phases}
#include "platform/core/Scene.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& sceneName() const { return scene_; }
    bool allowSceneActivation = true;

  private:
    friend class SceneManager;
    friend struct SceneLoader;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
    std::string scene_;
};

// What a load phase sees: the scene being built (not yet running) and the scene file's data.
struct SceneBuild {
    Scene& scene;
    const nlohmann::json& data;
    std::string file;
    std::string error;   // set it to fail the load; the running scene stays as it was
    float progress = 0;  // the phase's own progress in 0..1, for the loading gauge
};

// One load phase's work for one load: made when the phase's turn comes, owned by that load and dropped
// with it. Everything a phase keeps between frames lives here.
class LoadJob {
  public:
    virtual ~LoadJob() = default;
    // One frame's work; true when finished. Setting `b.error` fails the load.
    virtual bool Step(SceneBuild& b) = 0;
    // The load ended without its scene going live (it failed, another load replaced it, the running
    // scene changed under it, the engine stopped): let go of what it holds. Also called on jobs that
    // had finished.
    virtual void Cancel() {}
    // The load finished and its scene goes live now: hand over what the job made for it.
    virtual void Activate() {}
};

class SceneManager {
  public:
    // Loads at the end of this frame (or at once when no frame is running).
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Builds and installs a scene right now, outside any frame (tools and tests). False on error.
    static bool LoadSceneNow(std::string_view name, std::string* error = nullptr);
    // The same from a scene description made by the caller (tools that build a scene around a file).
    static bool LoadSceneNowFromData(std::string_view name, nlohmann::json data,
                                     std::string* error = nullptr);

    static Scene& GetActiveScene();
    static int sceneCountInBuildSettings();
    static std::string GetSceneNameByBuildIndex(int index);  // "" when out of range
    static int GetBuildIndexByName(std::string_view name);   // -1 when not in the list
    // A scene file of that name lies in the scenes folder (names from saves and data are checked here).
    static bool HasScene(std::string_view name);

    // A phase makes a job for each load when its turn comes (null: nothing to do for this scene; it may
    // also fail the load through `b.error`). The job runs once a frame until it is finished. Lower
    // `order` runs first.
    using Phase = std::function<std::unique_ptr<LoadJob>(SceneBuild&)>;
    static void AddLoadPhase(std::string name, int order, Phase start);
    // Objects built per frame while loading.
    static void SetBatchSize(int objects);
};

}  // namespace ash
