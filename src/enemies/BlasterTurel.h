#pragma once
// A blaster turret: either turns its head toward the player in sight and fires when the head points at
// the player, or fires straight ahead on a fixed rhythm. Its bullets are TurelBullet copies of
// `bulletFab`.
#include "enemies/Turel.h"
#include "platform/core/FieldTraits.h"
#include "platform/physics/Physics.h"

#include <cstdint>
#include <string>

namespace ash {

class BlasterTurel : public Turel {
  public:
    enum class WorkType : int32_t { Target = 0, Static = 1 };
    static constexpr float kBulletSpeed = 17;
    static constexpr float kAimHeight = 0.7f;  // aims at the player's chest, not the feet
    static constexpr const char* kShootClip = "BlasterTurel_Shoot";
    // Level files may carry a cooldown of 0, which would fire every frame.
    static constexpr float kMinCooldown = 0.05f;

    WorkType workType = WorkType::Target;
    float rotationSpeed = 4;  // interpolation factor per second
    float detectDistance = 10;
    float cooldown = 0.2f;
    float dmg = 10;
    std::string bulletFab;
    Ref<GameObject> bulletPoint;
    float _cooldown = 0;
    Ref<GameObject> player;
    Ref<GameObject> head;
    RaycastHit hit;

    void Start() override;
    void Update() override;

    void DisableTurel() override;
    void Refresh();

  private:
    float Cooldown();
    void TurnHead(float dt);
    GameObject* Fire();
    bool reported_ = false;
};

ASH_ENUM_NAMES(BlasterTurel::WorkType, {0, "Target"}, {1, "Static"});

}  // namespace ash
