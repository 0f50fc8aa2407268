/*
 * Runs Update on the enabled components before any LateUpdate, reading enabled() again in each
 * pass.
 */
#include "BareLoop.h"

namespace ash::bench {

void BareFrame(const std::vector<Component*>& components) {
    for (Component* c : components)
        if (c->enabled()) c->Update();
    for (Component* c : components)
        if (c->enabled()) c->LateUpdate();
}

}  // namespace ash::bench
