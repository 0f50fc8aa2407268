/*
 * Resolves an identifier to an object by scanning the identifier components in the scene, with no
 * index to keep up to date.
 */
#include "world/IdentComponent.h"

#include "editor/LevelFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace ash {

GameObject* IdentComponent::FindLast(std::string_view ident) {
    if (ident.empty()) return nullptr;
    GameObject* found = nullptr;
    // There is no early exit: with duplicates, each later match replaces the earlier one.
    for (IdentComponent* c : FindObjectsOfType<IdentComponent>())
        if (c->ident == ident) found = &c->gameObject();
    return found;
}

ASH_REGISTER(IdentComponent, Component) {
    t.Field("ident", &IdentComponent::ident, InLevel("ident"));
    // Level files: after the wall (0).
    t.Use(level::Fields(1));
}

}  // namespace ash
