#pragma once
// What kind of scene a world object sits in: a playable level (it has "_ENGINE_") or the level
// editor's scene (its "UI" carries the editor). Items, chests and monitors act only in the first.
#include "flow/LevelEngine.h"
#include "platform/core/GameObject.h"

namespace ash::world {

inline bool InEditorScene() {
    GameObject* ui = GameObject::Find("UI");
    return ui && ui->GetComponentByTypeName("LevelEditor");
}

}  // namespace ash::world
