#pragma once
// Interface touches that levels and windows use: a colour that swings between two, a distance label.
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace ash {

class Text;

class PingPongColor : public Component {
  public:
    enum class ObjectType : int32_t { Text = 0, Image = 1, Outline = 2 };

    ObjectType objectType = ObjectType::Text;
    float frequency = 1;
    Color startColor = Color::White();
    Color targetColor = Color::White();

    void Update() override;
    // The colour at `time`: one full swing takes 2 / frequency seconds.
    Color At(float time) const;
};

// "12m": how far the player is from this object, cut to whole metres.
class DistanceFromPlayerToTarget : public Component {
  public:
    Ref<Text> distanceText;
    Ref<GameObject> player;

    void Update() override;
};

ASH_ENUM_NAMES(PingPongColor::ObjectType, {0, "Text"}, {1, "Image"}, {2, "Outline"});

}  // namespace ash
