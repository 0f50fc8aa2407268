#pragma once
// Switching objects off, on and into being from a level's configured calls.
#include "platform/core/CallList.h"
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"

#include <cstdint>
#include <string>

namespace ash {

class DisableGO : public Component {
  public:
    enum class Type : int32_t { Disable = 0, Destroy = 1 };

    Type type = Type::Disable;
    Ref<GameObject> targetGo;
    Type secondType = Type::Disable;
    Ref<GameObject> secondTargetGo;
    Ref<GameObject> thirdTargetGo;
    Ref<GameObject> fourTargetGo;

    // The first falls back to this object when it has no target; the others do nothing without one.
    void DisableFirst();
    void DisableSecond();
    void DisableThird();
    void DisableFourth();
};

// Lets a placed object look one way in play and another in the level editor.
class ActivateInGame : public Component {
  public:
    CallList eventAfterStartInGame;
    CallList eventAfterStartInEditor;

    void Start() override;
};

// Leaves something behind (debris, a pickup) when its object is destroyed during play.
class CreateObjectAfterDestroy : public Component {
  public:
    std::string createObject;  // template name
    Ref<GameObject> createPoint;

    void OnDestroy() override;
};

ASH_ENUM_NAMES(DisableGO::Type, {0, "Disable"}, {1, "Destroy"});

}  // namespace ash
