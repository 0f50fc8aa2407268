/*
 * Fetches the level's map camera rig on enable and shifts it with each drag event.
 */
#include "hud/MapTouchPanel.h"

#include "flow/LevelEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace ash {

void MapTouchPanel::OnEnable() {
    if (LevelEngine* level = LevelEngine::InstanceOrNull()) mapCamera = level->mapCamera.get();
}

// Unscaled time keeps panning alive while the game is paused. A 10-pixel drag in a 0.02 s frame
// moves the rig 10 * 0.02 * 0.5 = 0.1 units.
void MapTouchPanel::OnDrag(PointerEventData& e) {
    GameObject* rig = mapCamera.get();
    if (!rig) return;
    Transform& t = rig->transform();
    float step = Time::unscaledDeltaTime() * kPanRate;
    t.SetPosition(t.position() + t.forward() * (e.delta.y * step));
    t.SetPosition(t.position() + t.right() * (e.delta.x * step));
}

ASH_REGISTER(MapTouchPanel, Component) {
    t.Field("mapCamera", &MapTouchPanel::mapCamera, kRuntime);
}

}  // namespace ash
