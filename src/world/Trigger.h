#pragma once
// A volume the player walks into: a secret zone, the level's end, a relay for configured calls, or an
// analytics marker. It fires once; with EnterAndExit leaving undoes what entering showed and re-arms it.
// Only colliders tagged "Player" count.
#include "flow/LevelEngine.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/CallList.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <string>

namespace ash {

class Trigger : public Component {
  public:
    enum class TriggerType : int32_t {
        Secret = 0,
        EndLevel = 1,
        CustomEvent = 2,
        ADS = 3,
        SuperSecret = 4,
        Analytic = 5
    };
    enum class Activation : int32_t { OnlyEnter = 0, EnterAndExit = 1 };
    // The object name under "_TECHNICAL" whose entered flag a save keeps.
    static constexpr const char* kSecretName = "SecretTrigger";

    bool work = true;
    TriggerType triggerType = TriggerType::CustomEvent;
    Activation triggerActivation = Activation::OnlyEnter;
    AudioClipRef enterTriggerSound;
    std::string analyticData;
    CallList customEventEnter;
    CallList customEventExit;
    bool _entered = false;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    void FoundSecret();
};

// Carried by some trigger objects for the level editor; only the ADS type reads `once`.
class TriggerActivation : public Component {
  public:
    bool once = false;
};

// The volumes of this folder react to the player's colliders only.
bool IsPlayerCollider(const Collider& c);

ASH_ENUM_NAMES(Trigger::TriggerType, {0, "Secret"}, {1, "EndLevel"}, {2, "CustomEvent"}, {3, "ADS"},
               {4, "SuperSecret"}, {5, "Analytic"});
ASH_ENUM_NAMES(Trigger::Activation, {0, "OnlyEnter"}, {1, "EnterAndExit"});

}  // namespace ash
