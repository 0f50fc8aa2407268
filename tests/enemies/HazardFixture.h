#pragma once
// Turrets and traps from the game's own templates on a fresh engine, in a level scene (with
// "_ENGINE_") unless a test takes it away, plus helpers that watch what they do frame by frame.
#include "physics/PhysicsFixture.h"
#include "platform/animation/Animation.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "support/TestEngine.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ash::test {

class HazardTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        levelEngine = GameObject::Create("_ENGINE_");
    }
    // A copy of hazards/<name> at `at`, turned by `yaw` degrees.
    GameObject* Spawn(const std::string& name, Vec3 at = {0, 0, 0}, float yaw = 0) {
        GameObject* go = Content::Instantiate("hazards/" + name, at, math::Euler(Vec3(0, yaw, 0)));
        EXPECT_NE(go, nullptr) << name;
        return go;
    }
    // Runs `seconds` of frames, calling `watch` after each with the game time.
    void RunWatching(float seconds, const std::function<void(float)>& watch) {
        int frames = static_cast<int>(seconds * 60.f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Step();
            watch(Time::time());
        }
    }
    // The game times at which `anim` started a clip (it was not playing, or played another, before).
    std::vector<float> ClipStarts(Animation* anim, float seconds) {
        std::vector<float> starts;
        std::string last;
        float lastTime = 0;
        RunWatching(seconds, [&](float t) {
            std::string now = anim->isPlaying() ? anim->currentClip() : "";
            if (!now.empty() && (now != last || anim->time() < lastTime)) starts.push_back(t);
            last = now;
            lastTime = anim->time();
        });
        return starts;
    }

    GameObject* levelEngine = nullptr;
};

}  // namespace ash::test
