/*
 * Start turns the destination's identifier into an object, and entering the portal hands that
 * object to the player's MovePlayerToTriggerPosition before the clip is queued. The move comes
 * later, when MoveToTarget is called by its registered name, so targetTrigger is the only link
 * between the two steps.
 */
#include "world/Portal.h"

#include "editor/LevelFile.h"
#include "hud/UI.h"
#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "player/FirstPersonController.h"
#include "player/MouseLook.h"
#include "player/Player.h"
#include "world/IdentComponent.h"
#include "world/Trigger.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

void Portal::Start() {
    if (!InPlayableLevel() || targetPositionIdent.empty()) return;
    // The search does not stop at a match, so among destinations with the same identifier the last
    // one visited wins.
    for (PositionTrigger* p : FindObjectsOfType<PositionTrigger>())
        if (auto* id = p->GetComponent<IdentComponent>(); id && id->ident == targetPositionIdent)
            targetPosition = &p->gameObject();
}

void Portal::OnTriggerEnter(Collider& other) {
    if (!IsPlayerCollider(other)) return;
    // Without a destination the clip's event would have nowhere to send the player.
    if (!targetPosition) {
        if (!reported_)
            Log::Warn("[Portal] {}: no destination named '{}'; the portal does nothing", gameObject().Path(),
                      targetPositionIdent);
        reported_ = true;
        return;
    }
    GameObject& player = other.gameObject();
    auto* mover = player.GetComponent<MovePlayerToTriggerPosition>();
    if (!mover) {
        Log::Warn("[Portal] {}: the player has no MovePlayerToTriggerPosition", gameObject().Path());
        return;
    }
    // Must be set before the clip plays: the clip's event calls MoveToTarget, which takes no
    // argument and reads the destination from this field.
    mover->targetTrigger = targetPosition.get();
    if (auto* anim = player.GetComponent<Animation>()) anim->PlayQueued(kClip);
    if (UI* ui = UI::InstanceOrNull())
        if (GameObject* flash = ui->gameObject().FindChild(kFlash)) flash->SetActive(true);
}

void MovePlayerToTriggerPosition::MoveToTarget() {
    GameObject* target = targetTrigger.get();
    if (!target) {
        Log::Warn("[MovePlayerToTriggerPosition] {}: no destination", gameObject().Path());
        return;
    }
    auto* fps = GetComponent<FirstPersonController>();
    auto* body = GetComponent<CharacterController>();
    // Both stay off while the transform is written, so neither can move the player during the
    // jump. The body comes back first, the controller only after its look has been set up again.
    if (fps) fps->SetEnabled(false);
    if (body) body->SetEnabled(false);
    transform().SetPosition(target->transform().position());
    transform().SetRotation(target->transform().rotation());
    if (body) body->SetEnabled(true);
    if (fps) {
        // Has to follow SetRotation, because Init is handed the player's transform and should see
        // the new facing. The main camera stands in when the controller holds none; with neither,
        // Init is skipped.
        if (MouseLook* look = fps->m_MouseLook.get()) {
            Camera* cam = fps->m_Camera.get();
            if (!cam) cam = Camera::main();
            if (cam) look->Init(transform(), cam->transform());
        }
        fps->SetEnabled(true);
    }
}

ASH_REGISTER(Portal, Component) {
    t.Field("targetPositionIdent", &Portal::targetPositionIdent, InLevel("targetTriggerIdent"));
    t.Field("targetPosition", &Portal::targetPosition, kRuntime);
    // Level files: after the laser cannon (5).
    t.Use(level::Fields(6));
}

ASH_REGISTER(PositionTrigger, Component) {}

ASH_REGISTER(MovePlayerToTriggerPosition, Component) {
    t.Field("targetTrigger", &MovePlayerToTriggerPosition::targetTrigger, kRuntime);
    t.Method("MoveToTarget", &MovePlayerToTriggerPosition::MoveToTarget);
}

}  // namespace ash
