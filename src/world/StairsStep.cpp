#include "world/StairsStep.h"

#include "flow/LevelEngine.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace ash {

namespace {

void Solidify(GameObject& step) {
    if (step.GetComponent<BoxCollider>()) return;
    auto* box = step.AddComponent<BoxCollider>();
    box->size = Vec3(1, 1, 1);
    box->center = Vec3(0, 0, 0);
}

void SolidifyAll(GameObject& go) {
    if (go.GetComponent<StairsStep>()) Solidify(go);
    for (const auto& c : go.children()) SolidifyAll(*c);
}

// The navigation mesh is baked while the level loads, before any object wakes: steps built into a
// playable level get their colliders in time for it.
class SolidStepsJob : public LoadJob {
  public:
    bool Step(SceneBuild& b) override {
        for (const auto& r : b.scene.roots()) SolidifyAll(*r);
        return true;
    }
};

[[maybe_unused]] const bool kPhase =
    (SceneManager::AddLoadPhase("solid stairs", 150,
                                [](SceneBuild& b) -> std::unique_ptr<LoadJob> {
                                    for (const auto& r : b.scene.roots())
                                        if (r->name == "_ENGINE_") return std::make_unique<SolidStepsJob>();
                                    return nullptr;
                                }),
     true);

}  // namespace

void StairsStep::Awake() {
    if (InPlayableLevel()) Solidify(gameObject());
}

ASH_REGISTER(StairsStep, Component) {}

}  // namespace ash
