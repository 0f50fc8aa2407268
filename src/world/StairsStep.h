#pragma once
// A step of editor-built stairs: in a playable level it gets a unit box collider, so the stairs can be
// walked; in the editor (no "_ENGINE_") it stays a plain shape.
#include "platform/core/Component.h"

namespace ash {

class StairsStep : public Component {
  public:
    void Awake() override;
};

}  // namespace ash
