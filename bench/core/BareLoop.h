#pragma once
// The frame loop's peer: the least a frame loop can do over the same components, a virtual Update and
// then a virtual LateUpdate for each enabled one. In its own source file so the calls cannot be turned
// into direct ones by a compiler that sees the concrete component type.
#include "platform/core/Component.h"

#include <vector>

namespace ash::bench {

void BareFrame(const std::vector<Component*>& components);

}  // namespace ash::bench
