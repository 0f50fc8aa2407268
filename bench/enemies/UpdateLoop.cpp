/*
 * Updates components in list order, testing enabled() just before each call.
 */
#include "UpdateLoop.h"

namespace ash::bench {

void UpdateAll(const std::vector<Component*>& components) {
    for (Component* c : components)
        if (c->enabled()) c->Update();
}

}  // namespace ash::bench
