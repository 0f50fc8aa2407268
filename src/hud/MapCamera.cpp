/*
 * Keeps the map camera rig at a set height above what its body is looking at. Awake picks the
 * body, and Update casts a ray along its view and moves only the rig's height.
 */
#include "hud/MapCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics.h"

namespace ash {

void MapCamera::Awake() {
    // A body assigned beforehand is kept; a rig without children leaves it empty, and Update then
    // does nothing.
    if (!body && gameObject().childCount() > 0) body = gameObject().GetChild(0);
}

void MapCamera::Update() {
    GameObject* b = body.get();
    if (!autoHeightMap || !b) return;
    RaycastHit hit;
    // Trigger colliders count as hits. If nothing lies within 1000 units, the height stays as it
    // was.
    if (Physics::Raycast(b->transform().position(), b->transform().forward(), hit, 1000, fogLayer,
                         QueryTriggerInteraction::Collide)) {
        Vec3 at = transform().position();
        // Height comes from the hit alone, so it doesn't build up: a hit at y 10 puts the rig at
        // 12.7.
        transform().SetPosition({at.x, hit.point.y + kAboveHit, at.z});
    }
}

ASH_REGISTER(MapCamera, Component) {
    t.Field("autoHeightMap", &MapCamera::autoHeightMap);
    t.Field("minHeight", &MapCamera::minHeight);
    t.Field("maxHeight", &MapCamera::maxHeight);
    t.Field("fogLayer", &MapCamera::fogLayer);
    t.Field("body", &MapCamera::body, kRuntime);
}

}  // namespace ash
