// Baking the navigation mesh while a scene loads: one job per load, its mesh handed over when the scene
// goes live.
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace ash {

namespace {
constexpr int kTilesPerLoadFrame = 16;
constexpr int kBakePhaseOrder = 200;  // after the phases that build the level's objects

bool HasAgents(const GameObject& go) {
    if (go.GetComponent<NavMeshAgent>()) return true;
    for (const auto& c : go.children())
        if (HasAgents(*c)) return true;
    return false;
}

// Bakes the scene being loaded a few tiles a frame; the mesh goes in use with the scene.
class BakeJob : public LoadJob {
  public:
    bool Step(SceneBuild& b) override {
        if (!bake_) {
            NavMeshBuildSettings settings;
            if (b.data.contains("navigation")) {
                std::string error;
                if (!NavMeshBuildSettings::FromJson(b.data.at("navigation"), settings, error)) {
                    b.error = b.file + ": " + error;
                    return true;
                }
            } else {
                bool agents = false;
                for (const auto& r : b.scene.roots()) agents = agents || HasAgents(*r);
                if (!agents) return true;  // nothing to bake: the scene runs without a mesh
            }
            bake_ = std::make_unique<NavMeshBakeJob>(b.scene, settings);
        }
        bool done = bake_->Step(kTilesPerLoadFrame);
        b.progress = bake_->progress();
        if (!done) return false;
        mesh_ = bake_->result();
        bake_.reset();
        if (!mesh_) Log::Warn("{}: nothing walkable to bake a navigation mesh from", b.file);
        return true;
    }
    void Cancel() override {
        bake_.reset();
        mesh_.reset();
    }
    void Activate() override {
        if (NavigationSystem* n = NavigationSystem::Current()) n->SetNextSceneMesh(std::move(mesh_));
    }

  private:
    std::unique_ptr<NavMeshBakeJob> bake_;
    std::shared_ptr<NavMeshData> mesh_;
};

[[maybe_unused]] const bool kPhase =
    (SceneManager::AddLoadPhase("navigation", kBakePhaseOrder,
                                [](SceneBuild&) { return std::make_unique<BakeJob>(); }),
     true);
}  // namespace

}  // namespace ash
