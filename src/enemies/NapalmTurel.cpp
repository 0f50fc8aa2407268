/*
 * Lights one of the head's two flames and, in a playable level, turns the head while `working` is
 * set and the work type is Around. Start picks the flame; DisableTurel clears `working`, which
 * ends the turning, and puts both flames out.
 */
#include "enemies/NapalmTurel.h"

#include "editor/LevelFile.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace ash {

// Looks the head up again when the reference is empty, so methods called before Start work too. It
// may still be null when the turret has no child, and the callers test for that.
GameObject* NapalmTurel::Head() {
    if (!head.get()) head = gameObject().GetChild(0);
    return head.get();
}

void NapalmTurel::SetFlames(bool small, bool big) {
    GameObject* h = Head();
    if (!h) return;
    if (GameObject* f = h->GetChild(0)) f->SetActive(small);
    if (GameObject* f = h->GetChild(1)) f->SetActive(big);
}

void NapalmTurel::Start() {
    Turel::Start();
    head = gameObject().GetChild(0);
    // The editor shows the chosen flame too; only the turning waits for a level.
    if (working) ChangeFlame();
}

// The angle is scaled by the frame time: at a rotationSpeed of 90, a frame of 0.02 s turns the
// head 1.8 degrees.
void NapalmTurel::Update() {
    if (!working || !_inLevel || workType != WorkType::Around) return;
    if (GameObject* h = Head()) h->transform().Rotate(Vec3(0, rotationSpeed * Time::deltaTime(), 0));
}

// The guard makes a repeated call do nothing, so the sound plays once per switch-off.
void NapalmTurel::DisableTurel() {
    if (!working) return;
    working = false;
    SetFlames(false, false);
    PlayDeactivateSound();
}

void NapalmTurel::StaticWorkType() {
    if (GameObject* h = Head()) h->transform().SetLocalRotation(Quat(1, 0, 0, 0));
}

void NapalmTurel::Refresh() {
    StaticWorkType();
}

void NapalmTurel::ChangeFlame() {
    SetFlames(flameType == FlameType::Small, flameType == FlameType::Big);
}

ASH_REGISTER(NapalmTurel, Turel) {
    t.Field("workType", &NapalmTurel::workType, InLevel("workType"));
    t.Field("flameType", &NapalmTurel::flameType, InLevel("flame"));
    t.Field("rotationSpeed", &NapalmTurel::rotationSpeed);
    t.Field("head", &NapalmTurel::head, kRuntime);
    t.Method("StaticWorkType", &NapalmTurel::StaticWorkType);
    t.Method("Refresh", &NapalmTurel::Refresh);
    t.Method("ChangeFlame", &NapalmTurel::ChangeFlame);
    // Right after the blaster turret (12), before the energy bank light (14).
    t.Use(level::Fields(13));
}

}  // namespace ash
