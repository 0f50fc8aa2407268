// Registrations of the core component types.
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

ASH_REGISTER(Component, Component) {
    // Registered as a getter and setter pair, so a write through the property goes through
    // SetEnabled instead of touching the enabled_ field.
    t.Property("enabled", &Component::enabled, &Component::SetEnabled);
}

// Instantiate does not rely on these entries: CloneNode copies local position, rotation and scale
// by hand.
ASH_REGISTER(Transform, Component) {
    t.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
    t.Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
    t.Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
    t.Property("position", &Transform::position, &Transform::SetPosition);
    t.Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles);
}

}  // namespace ash
