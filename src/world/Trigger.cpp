/*
 * A player's entry is filtered by work and _entered and then handled by type; types that fire once
 * set _entered, and leaving clears it only for EnterAndExit. Secret triggers also feed the
 * LevelEngine's tally: Start raises the number that exist, FoundSecret the number found. The
 * registrations carry _entered through saves for triggers with the secret name, and work and once
 * through level files.
 */
#include "world/Trigger.h"

#include "flow/LevelEngine.h"
#include "hud/UI.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/device/Analytics.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"
#include "progression/Achievements.h"
#include "state/RecordHandlers.h"
#include "editor/LevelFile.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <optional>

namespace ash {

// Tests the tag of the collider's own object, so an untagged child of the player does not count.
bool IsPlayerCollider(const Collider& c) {
    return c.gameObject().CompareTag("Player");
}

namespace {
void PlayOn(AudioSource* source, const AudioClipRef& clip) {
    if (source && clip) source->PlayOneShot(clip);
}
void ShowNotice(const Ref<GameObject>& notice, bool on) {
    if (GameObject* n = notice.get()) n->SetActive(on);
}
}  // namespace

void Trigger::Start() {
    // SuperSecret is left out here, and entering one does not call FoundSecret either, so it stays
    // outside both sides of the tally.
    if (triggerType != TriggerType::Secret || !InPlayableLevel()) return;
    if (LevelEngine* level = LevelEngine::Instance()) level->maxSecret += 1;
}

void Trigger::OnTriggerEnter(Collider& other) {
    if (!IsPlayerCollider(other) || !work || _entered) return;
    UI* ui = UI::InstanceOrNull();
    switch (triggerType) {
        case TriggerType::Secret:
            PlayOn(GetComponent<AudioSource>(), enterTriggerSound);
            if (ui)
                ui->ShowNotification("Найден секрет!", "Found a secret!", "Geheimnis gefunden!",
                                     "Trouvé un secret!", "¡Encontré un secreto!", "비밀 발견!");
            FoundSecret();
            _entered = true;
            break;
        case TriggerType::SuperSecret:
            PlayOn(GetComponent<AudioSource>(), enterTriggerSound);
            if (ui)
                ui->ShowNotification("Найден супер секрет!", "Found a super secret!", "Geheimnis gefunden!",
                                     "Trouvé un secret!", "¡Encontré un súper secreto!", "비밀 발견!");
            _entered = true;
            break;
        case TriggerType::EndLevel:
            if (ui) ShowNotice(ui->winNotification, true);
            _entered = true;
            break;
        case TriggerType::CustomEvent:
            // Played on the player's source, unlike the secrets' sound, so the trigger needs no
            // AudioSource and the sound does not depend on this object staying active.
            if (Player* p = Player::InstanceOrNull()) PlayOn(p->audioSource.get(), enterTriggerSound);
            _entered = true;  // before the calls: one of them may switch this trigger off
            customEventEnter.Run(this);
            break;
        // Nothing is shown or played for this type; entering only marks the trigger, and only when
        // the TriggerActivation beside it has once set.
        case TriggerType::ADS:
            if (auto* a = GetComponent<TriggerActivation>(); a && a->once) _entered = true;
            break;
        // Leaves _entered alone, so another entry reports again.
        case TriggerType::Analytic:
            Analytics::Report(analyticData);
            break;
    }
}

void Trigger::FoundSecret() {
    LevelEngine* level = LevelEngine::Instance();
    if (!level) return;
    // Re-entering an EnterAndExit secret must not count past the level's secrets (the tally would
    // show more found than exist), nor raise the secret achievements for a find that did not count.
    const int32_t before = level->currSecret;
    // The inner max keeps a tally that is already above the maximum from being pulled down. With
    // maxSecret at 3, a tally of 2 becomes min(3, 3) = 3, a tally of 3 stays at min(4, 3) = 3, and
    // a tally of 4 stays at min(5, 4) = 4.
    level->currSecret = std::min(level->currSecret + 1, std::max(level->maxSecret, level->currSecret));
    if (level->currSecret == before) return;
    if (Achievements* a = Achievements::Instance()) {
        a->AddAchievementProgress("secret1", 3);
        a->AddAchievementProgress("secret7", 3);
    }
}

void Trigger::OnTriggerExit(Collider& other) {
    // OnlyEnter triggers stop here, which keeps _entered set and the trigger spent. Switching work
    // off while the player is inside also skips the exit calls and the re-arming.
    if (!IsPlayerCollider(other) || !work || triggerActivation != Activation::EnterAndExit) return;
    if (triggerType == TriggerType::EndLevel) {
        if (UI* ui = UI::InstanceOrNull()) ShowNotice(ui->winNotification, false);
    } else if (triggerType == TriggerType::CustomEvent) {
        customEventExit.Run(this);
    }
    _entered = false;
}

using save::RecordReader;
using save::RecordWriter;

ASH_REGISTER(Trigger, Component) {
    t.Field("work", &Trigger::work);
    t.Field("triggerType", &Trigger::triggerType);
    t.Field("triggerActivation", &Trigger::triggerActivation);
    t.Field("enterTriggerSound", &Trigger::enterTriggerSound);
    t.Field("analyticData", &Trigger::analyticData);
    t.Field("customEventEnter", &Trigger::customEventEnter);
    t.Field("customEventExit", &Trigger::customEventExit);
    t.Field("_entered", &Trigger::_entered, kRuntime);
    // "TechnicalObject": a found secret stays found; other triggers keep nothing. First of the element.
    t.Use(save::Record<std::optional<bool>>(
        "TechnicalObject", 100,
        [](RecordWriter& w, const Trigger& trig) {
            if (trig.gameObject().name == Trigger::kSecretName) w.Bool("SecretEntered", trig._entered);
        },
        [](RecordReader& r, const Trigger& trig, std::optional<bool>& entered) {
            bool b = false;
            // The optional tells a saved false from no saved value: when nothing was read it stays
            // empty, and applying the record leaves _entered as it was.
            if (trig.gameObject().name == Trigger::kSecretName && r.Bool("SecretEntered", b)) entered = b;
        },
        [](Trigger& trig, const std::optional<bool>& entered) {
            if (entered) trig._entered = *entered;
        }));
}

ASH_REGISTER(TriggerActivation, Component) {
    t.Field("once", &TriggerActivation::once);
    // Level files: after the lamp (7). "work" belongs to the trigger beside it.
    t.Use(level::Record(
        8,
        [](const TriggerActivation& a, level::Attributes& attrs) {
            if (auto* trig = a.GetComponent<Trigger>()) attrs.SetBool("work", trig->work);
            attrs.SetBool("once", a.once);
        },
        [](TriggerActivation& a, const level::Attributes& attrs, std::string& err) {
            // Both values are read into locals and assigned only after both reads succeed, so a
            // failed record changes neither component. The trigger's present work is the starting
            // value for the optional attribute; with no trigger beside this component, the
            // attribute is still read and then dropped.
            bool work = true;
            auto* trig = a.GetComponent<Trigger>();
            if (trig) work = trig->work;
            bool once = a.once;
            if (!attrs.ReadOptionalBool("work", work, err) || !attrs.ReadBool("once", once, err))
                return false;
            if (trig) trig->work = work;
            a.once = once;
            return true;
        }));
}

}  // namespace ash
