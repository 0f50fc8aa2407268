#pragma once
// A small playable level for the world tests: "_ENGINE_" with its tallies, a HUD that records its
// notices, the achievements list, and a player body that walks into volumes.
#include "hud/UI.h"
#include "platform/core/GameObject.h"
#include "support/TestEngine.h"

#include <string>
#include <vector>

namespace ash {

class LevelEngine;
class Achievements;
class Collider;

namespace test {

// Keeps the English text of every notice and lets the notice objects be real children.
class RecordingUI : public UI {
  public:
    std::vector<std::string> notices;
    void ShowNotification(std::string text) override { notices.push_back(text); }
    void ShowNotification(std::string, std::string eng, std::string, std::string, std::string,
                          std::string) override {
        notices.push_back(eng);
    }
};

class WorldTest : public EngineTest {
  protected:
    void SetUp() override;
    // A trigger volume (box 2 x 2 x 2) at `at`, on the trigger layer.
    GameObject* Volume(const std::string& name, const Vec3& at, GameObject* parent = nullptr);
    // The player (or another body with `tag`) steps to `at` and the contacts are delivered.
    void WalkTo(const Vec3& at, int frames = 3);
    GameObject* Body(const std::string& name, const std::string& tag, const Vec3& at);
    int Progress(const std::string& ident) const;

    LevelEngine* level = nullptr;
    RecordingUI* ui = nullptr;
    Achievements* achievements = nullptr;
    GameObject* player = nullptr;
    static constexpr Vec3 kAway{50, 0, 50};
};

}  // namespace test
}  // namespace ash
