#include "world/CheckpointTrigger.h"

#include "hud/UI.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "state/Provider.h"
#include "state/RecordHandlers.h"
#include "world/Trigger.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

void CheckpointTrigger::OnTriggerEnter(Collider& other) {
    if (!IsPlayerCollider(other) || _used) return;
    _used = true;  // first: the save below writes the checkpoint as used
    UI* ui = UI::InstanceOrNull();
    if (ui && ui->checkpointNotification) ui->checkpointNotification->SetActive(true);
    // The save goes to the record keeper itself: it works with or without a HUD in the scene.
    if (Provider* p = Provider::Instance()) p->SaveGame(0);
    if (ui && useSound)
        if (auto* source = ui->GetComponent<AudioSource>()) source->PlayOneShot(useSound);
}

ASH_REGISTER(CheckpointTrigger, Component) {
    t.Field("useSound", &CheckpointTrigger::useSound);
    t.Field("_used", &CheckpointTrigger::_used, Saved("CheckpointActivate").Runtime().Keep());
    // "TechnicalObject": after the secret trigger (100).
    t.Use(save::Fields("TechnicalObject", 200));
}

}  // namespace ash
