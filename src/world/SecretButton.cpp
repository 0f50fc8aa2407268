#include "world/SecretButton.h"

#include "editor/LevelFile.h"
#include "hud/UI.h"
#include "localization/QARNLocalizator.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/navigation/NavigationSystem.h"
#include "player/Player.h"
#include "state/RecordHandlers.h"
#include "world/IdentComponent.h"
#include "world/Trigger.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

namespace {
void ShowAlarm(bool on) {
    if (UI* ui = UI::InstanceOrNull())
        if (GameObject* n = ui->secretAlarmNotification.get()) n->SetActive(on);
}
}  // namespace

void SecretButton::Start() {
    FindDoor();
}

void SecretButton::FindDoor() {
    if (door || !InPlayableLevel() || targetDoorIdent.empty()) return;
    // The last object with the identifier; a level wall (the scripted levels' "Wall") wins over others.
    GameObject* last = nullptr;
    GameObject* lastWall = nullptr;
    for (IdentComponent* id : FindObjectsOfType<IdentComponent>()) {
        if (id->ident != targetDoorIdent) continue;
        last = &id->gameObject();
        if (last->GetComponentByTypeName("Wall")) lastWall = last;
    }
    door = lastWall ? lastWall : last;
}

void SecretButton::OnMouseDown() {
    if (!InPlayableLevel()) return;
    Player* player = Player::InstanceOrNull();
    // "Exactly the reach" must survive the rounding of positions far from the origin.
    constexpr float kRounding = 1e-4f;
    if (!player ||
        glm::distance(player->transform().position(), transform().position()) + kRounding >= kReach)
        return;
    if (clicked) {
        PressEffect();
        return;
    }
    GameObject* wall = door.get();
    if (!wall || !wall->activeSelf()) return;  // the wall went some other way: the button is dead
    PressEffect();
    OpenProcess();
}

void SecretButton::PressEffect() {
    if (auto* anim = GetComponent<Animation>()) anim->Play();
    if (auto* source = GetComponent<AudioSource>()) source->Play();
    clickEvent.Run(this);
    GameObject* wall = door.get();
    if (wall && wall->activeSelf())
        if (UI* ui = UI::InstanceOrNull()) ui->ShowNotification(QARNLocalizator::Text(kOpenedText));
}

void SecretButton::OpenProcess() {
    FindDoor();  // a save may open the secret before this button has started
    if (GameObject* wall = door.get(); wall && wall->activeSelf()) {
        wall->SetActive(false);
        // The way behind the wall can be walked now.
        if (NavigationSystem* nav = NavigationSystem::Current()) nav->RequestRebake();
    }
    if (GameObject* zone = alarmZone.get()) zone->SetActive(false);
    ShowAlarm(false);
    clicked = true;
}

void SecretButtonAlarmZone::OnTriggerEnter(Collider& other) {
    if (IsPlayerCollider(other)) ShowAlarm(true);
}

void SecretButtonAlarmZone::OnTriggerExit(Collider& other) {
    if (IsPlayerCollider(other)) ShowAlarm(false);
}

using save::RecordReader;
using save::RecordWriter;

ASH_REGISTER(SecretButton, Component) {
    t.Field("targetDoorIdent", &SecretButton::targetDoorIdent, InLevel("targetDoorIdent"));
    t.Field("alarmZone", &SecretButton::alarmZone);
    t.Field("clickEvent", &SecretButton::clickEvent);
    t.Field("door", &SecretButton::door, kRuntime);
    t.Field("clicked", &SecretButton::clicked, kRuntime);
    t.Method("OpenProcess", &SecretButton::OpenProcess);
    // "InteractObject": after the chest (200). Loading an opened secret opens it again, silently.
    t.Use(save::Record<bool>(
        "InteractObject", 300,
        [](RecordWriter& w, const SecretButton& b) { w.Bool("SecretOpened", b.clicked); },
        [](RecordReader& r, const SecretButton&, bool& opened) { r.Bool("SecretOpened", opened); },
        [](SecretButton& b, const bool& opened) {
            if (opened) b.OpenProcess();
        }));
    // Level files: after the item chest (3).
    t.Use(level::Fields(4));
}

ASH_REGISTER(SecretButtonAlarmZone, Component) {}

}  // namespace ash
