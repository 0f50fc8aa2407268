/*
 * Recomputes two display values each frame: a colour blended between two ends, written to a text,
 * image or outline on the same object, and a distance to the player written to a label. Neither
 * component keeps progress between frames, and both skip the write when what they need is missing.
 */
#include "world/Display.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Graphic.h"
#include "player/Player.h"
#include "platform/core/FieldTraitsJson.h"

#include <cmath>
#include <string>

namespace ash {

Color PingPongColor::At(float time) const {
    float u = std::fmod(time * frequency, 2.f);
    // fmod keeps the sign of its input: -0.5 becomes 1.5 and blends by half, where the raw value
    // would give -0.5 and leave the range between the colours.
    if (u < 0) u += 2;
    const float t = 1 - std::abs(u - 1);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return Color(mix(startColor.r, targetColor.r), mix(startColor.g, targetColor.g),
                 mix(startColor.b, targetColor.b), mix(startColor.a, targetColor.a));
}

void PingPongColor::Update() {
    // Driven by the global clock, so components with equal frequencies swing in step whenever they
    // were created.
    const Color c = At(Time::time());
    switch (objectType) {
        case ObjectType::Text:
            if (auto* text = GetComponent<Text>()) text->color = c;
            break;
        case ObjectType::Image:
            if (auto* image = GetComponent<Image>()) image->color = c;
            break;
        case ObjectType::Outline:
            if (auto* outline = GetComponent<Outline>()) outline->effectColor = c;
            break;
    }
}

void DistanceFromPlayerToTarget::Update() {
    Text* label = distanceText.get();
    GameObject* who = player.get();
    // An assigned object wins. The fallback is looked up each frame and not stored, so a player
    // that appears later is picked up.
    if (!who)
        if (Player* p = Player::InstanceOrNull()) who = &p->gameObject();
    if (!label || !who) return;
    const float d = glm::distance(who->transform().position(), transform().position());
    label->text = std::to_string(static_cast<int>(d)) + "m";
}

ASH_REGISTER(PingPongColor, Component) {
    t.Field("objectType", &PingPongColor::objectType);
    t.Field("frequency", &PingPongColor::frequency);
    t.Field("startColor", &PingPongColor::startColor);
    t.Field("targetColor", &PingPongColor::targetColor);
}

ASH_REGISTER(DistanceFromPlayerToTarget, Component) {
    t.Field("distanceText", &DistanceFromPlayerToTarget::distanceText);
    t.Field("player", &DistanceFromPlayerToTarget::player);
}

}  // namespace ash
