#pragma once
// The generated stress level: a 100 x 100 floor with 2,000 boxes of assorted sizes, always the same.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

#include <filesystem>
#include <random>

namespace ash::bench {

inline EngineConfig BenchConfig() {
    EngineConfig c;
    c.dataDir = (std::filesystem::temp_directory_path() / "ashvale-bench").string();
    c.seed = 1;
    return c;
}

constexpr float kLevelHalf = 50.f;

// Boxes stand on the floor, 0.5 to 2.5 wide and 0.5 to 3 tall, turned at random.
inline GameObject* BuildStressLevel(int boxes = 2000, uint32_t seed = 7) {
    Log::SetConsoleLevel(LogLevel::Error);
    GameObject* level = GameObject::Create("Level");
    GameObject* floor = GameObject::Create("Floor", level);
    floor->layer = Layers::Floor;
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {2 * kLevelHalf, 1, 2 * kLevelHalf};
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-kLevelHalf + 2, kLevelHalf - 2), width(0.5f, 2.5f),
        tall(0.5f, 3.f), yaw(0, 360);
    for (int i = 0; i < boxes; ++i) {
        GameObject* b = GameObject::Create("Box", level);
        b->layer = Layers::Wall;
        Vec3 size(width(rng), tall(rng), width(rng));
        b->transform().SetPosition({pos(rng), size.y / 2, pos(rng)});
        b->transform().SetEulerAngles({0, yaw(rng), 0});
        b->AddComponent<BoxCollider>()->size = size;
    }
    return level;
}

}  // namespace ash::bench
