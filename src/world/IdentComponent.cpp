#include "world/IdentComponent.h"

#include "editor/LevelFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace ash {

GameObject* IdentComponent::FindLast(std::string_view ident) {
    if (ident.empty()) return nullptr;
    GameObject* found = nullptr;
    for (IdentComponent* c : FindObjectsOfType<IdentComponent>())
        if (c->ident == ident) found = &c->gameObject();
    return found;
}

ASH_REGISTER(IdentComponent, Component) {
    t.Field("ident", &IdentComponent::ident);
    // Level files: after a secret wall (0), before the monitor (2); absent is no identifier.
    t.Use(level::Record(
        1, [](const IdentComponent& c, level::Attributes& a) { a.SetText("ident", c.ident); },
        [](IdentComponent& c, const level::Attributes& a, std::string&) {
            c.ident = a.Text("ident");
            return true;
        }));
}

}  // namespace ash
