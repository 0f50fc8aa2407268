#pragma once
// One virtual Update for each component, in a source file of its own so that no compiler that sees
// the concrete type turns the calls into direct ones: the idle enemy and its bare peer go through the
// very same loop.
#include "platform/core/Component.h"

#include <vector>

namespace ash::bench {

void UpdateAll(const std::vector<Component*>& components);

}  // namespace ash::bench
