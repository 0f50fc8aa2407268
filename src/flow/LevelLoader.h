#pragma once
// Builds a playable level scene while it loads. The scene file names its shell template and its level
// file ({"shell": "LevelShell", "level": "levels/Name.dl"}): the shell's children become the scene's
// root objects (player, "_ENGINE_", "UI", the groups), then every record of the level file is rebuilt
// from its template into its group, in file order, and the player is put on the start position.
// References inside the shell are written from the shell's root ("./UI/LoadingScreen/Slider") within
// one of its children, or as scene paths ("/Player") between them.
#include "editor/LevelFile.h"

#include <array>
#include <string>

namespace ash {

class Scene;

class LevelLoader {
  public:
    // Load phase order: before navigation baking, which needs the level's geometry.
    static constexpr int kShellPhaseOrder = 90;
    static constexpr int kPhaseOrder = 100;
    static constexpr int kRecordsPerFrame = 48;

    // Where each container's records go in a level scene: "/_LEVEL/Environment", ..., "/_ITEM",
    // "/_ENEMY", "/_INTERACT", "/_TECHNICAL".
    static const char* GroupPath(level::Container c);
    // The seven groups of a scene, created where missing.
    static std::array<GameObject*, 7> Groups(Scene& scene);
    // Moves the root object "Player" onto the first "StartPosition" of "_TECHNICAL", turned like it.
    static bool PlacePlayer(Scene& scene);
};

}  // namespace ash
