/*
 * Spawns blasters, napalm turrets and laser cannons and checks when they fire, turn, sweep and
 * stop. Most tests set the turret's fields after spawning, run frames and then count bullets by
 * instance id, time clip starts or compare head rotations. Bullets outlive the turret that fired
 * them, so tests that count again first destroy those still in the scene. As with the traps, the
 * "_ENGINE_" object from the fixture must exist for turrets to act. The last test works on level
 * records and runs no frames.
 */
#include "HazardFixture.h"

#include "editor/LevelFile.h"
#include "enemies/BlasterTurel.h"
#include "enemies/LaserCannon.h"
#include "enemies/NapalmTurel.h"
#include "enemies/TurelBullet.h"
#include "platform/audio/Audio.h"
#include "platform/core/CallList.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ash::test {
namespace {

class TurretTest : public HazardTest {
  protected:
    // A stand-in for the player: a tagged box on the player's layer.
    GameObject* Target(Vec3 at) {
        GameObject* g = Box("Player", at, {1, 2, 1}, Layers::Player);
        g->tag = "Player";
        return g;
    }
    // The fields are set before the next frame runs, so the turret's first update already sees its
    // work type and player. A null player is allowed and is what the static tests use.
    BlasterTurel* Blaster(BlasterTurel::WorkType type, GameObject* player) {
        auto* t = Spawn("BlasterTurel")->GetComponent<BlasterTurel>();
        t->workType = type;
        t->player = player;
        return t;
    }
    // How many different bullets existed during `seconds`.
    size_t ShotsDuring(float seconds) {
        // Ids go into a set, so a bullet that flies through many frames counts once. Bullets
        // already in the air when the watch begins are counted as well, so callers clear them
        // first when only new shots matter.
        std::set<uint64_t> seen;
        RunWatching(seconds, [&](float) {
            for (TurelBullet* b : FindObjectsOfType<TurelBullet>()) seen.insert(b->instanceId());
        });
        return seen.size();
    }
    // Goes through a CallList, which finds the component and the method by name, instead of
    // calling the turret directly.
    static void RunCall(GameObject* target, const char* component, const char* method) {
        CallList calls;
        calls.Add(target, component, method);
        calls.Run();
    }
};

TEST_F(TurretTest, ATargetingBlasterFiresAtMostFiveTimesASecondAndOnlyWhileItSeesThePlayerInRange) {
    struct Case {
        const char* what;
        Vec3 player;
        bool wall;
        size_t minShots, maxShots;
    };
    // At five shots a second, 2 seconds allow 10, or 9 when the first waits out a cooldown. The
    // side case accepts 1 to 9 because time is lost while the head turns.
    for (Case c : {Case{"in sight at 5", {0, 1.35f, 5}, false, 9, 10},
                   Case{"at 12, out of range", {0, 1.35f, 12}, false, 0, 0},
                   Case{"behind a wall", {0, 1.35f, 5}, true, 0, 0},
                   Case{"to the side: the head turns first", {5, 1.35f, 0}, false, 1, 9}}) {
        SCOPED_TRACE(c.what);
        GameObject* player = Target(c.player);
        GameObject* wall = c.wall ? Box("Wall", {0, 1.35f, 2.5f}, {3, 3, 0.2f}, Layers::Wall) : nullptr;
        BlasterTurel* t = Blaster(BlasterTurel::WorkType::Target, player);
        size_t shots = ShotsDuring(2);
        EXPECT_GE(shots, c.minShots);
        EXPECT_LE(shots, c.maxShots);
        // Only the side case has a positive x. Height is dropped from the direction because the
        // heading is what matters, and a dot product above 0.99 means within about 8 degrees.
        if (c.player.x > 0) {
            Vec3 toPlayer = glm::normalize(Vec3(c.player.x, 0, c.player.z));
            EXPECT_GT(glm::dot(t->head->transform().forward(), toPlayer), 0.99f);
        }
        Destroy(&t->gameObject());
        Destroy(player);
        if (wall) Destroy(wall);
        Step();
        // Done a frame after the turret was destroyed, so nothing can fire after the bullets are
        // collected. Any left over would be counted in the next case.
        for (TurelBullet* b : FindObjectsOfType<TurelBullet>()) Destroy(&b->gameObject());
        Step();
    }
}

TEST_F(TurretTest, AStaticBlasterFiresOnItsRhythmWithNoPlayerAnywhere) {
    BlasterTurel* t = Blaster(BlasterTurel::WorkType::Static, nullptr);
    EXPECT_EQ(ShotsDuring(0.15f), 0u) << "the first shot waits one cooldown";
    // Together with the 0.15 seconds above this makes 2 seconds, so the count is again 9 or 10.
    size_t shots = ShotsDuring(1.85f);
    EXPECT_GE(shots, 9u);
    EXPECT_LE(shots, 10u);
    // Straight ahead, as the turret faces.
    TurelBullet* b = FindObjectsOfType<TurelBullet>().back();
    EXPECT_GT(glm::dot(b->transform().forward(), t->transform().forward()), 0.999f);
    EXPECT_FLOAT_EQ(b->speed, BlasterTurel::kBulletSpeed);
    EXPECT_EQ(b->owner.get(), &t->gameObject());
}

TEST_F(TurretTest, ACooldownOfZeroFromALevelFileIsHeldToTheShortestOne) {
    size_t warned = Log::Count("is too short");
    BlasterTurel* t = Blaster(BlasterTurel::WorkType::Static, nullptr);
    t->cooldown = 0;
    size_t shots = ShotsDuring(1);
    // The shortest cooldown sets the ceiling, with one more for a shot at the edge. If it were
    // 0.05, the limit would be 20 + 1 = 21.
    EXPECT_LE(shots, static_cast<size_t>(1 / BlasterTurel::kMinCooldown) + 1);
    // The usual five shots a second would give about 5 here, so 10 or more shows that zero became
    // the shortest cooldown and not the usual one.
    EXPECT_GE(shots, 10u);
    EXPECT_EQ(Log::Count("is too short") - warned, 1u);
}

TEST_F(TurretTest, EachShotRestartsTheShootClipInsteadOfQueueingIt) {
    BlasterTurel* t = Blaster(BlasterTurel::WorkType::Static, nullptr);
    auto* anim = t->GetComponent<Animation>();
    anim->clips[0].length = 1;  // longer than the cooldown
    Step(2);
    float longest = 0;
    // If each shot rewinds the clip, its time never gets past one cooldown, plus about a frame of
    // slack. A queued or ignored restart would let it run on towards 1 second.
    RunWatching(1.5f, [&](float) { longest = std::max(longest, anim->time()); });
    EXPECT_TRUE(anim->IsPlaying(BlasterTurel::kShootClip));
    EXPECT_LE(longest, t->cooldown + 0.02f);
}

TEST_F(TurretTest, TheHeadKeepsItsHeadingWhenThePlayerIsStraightAboveOrBelow) {
    struct Case {
        Vec3 offset;
        bool turns;
    };
    for (Case c : {Case{{0, 3, 0}, false}, Case{{0, -3, 0}, false}, Case{{2, 3, 0}, true}}) {
        SCOPED_TRACE(c.offset.x + c.offset.y);
        // Starts without a player, so the head stays at rest for a frame and its position can be
        // read before the target is placed relative to it.
        BlasterTurel* t = Blaster(BlasterTurel::WorkType::Target, nullptr);
        Step();
        // The turret aims kAimHeight above the player's origin, so that height is taken off here
        // to put the aim point exactly at the offset. For {0, 3, 0} the horizontal direction to
        // the player then has length zero.
        GameObject* player =
            Target(t->head->transform().position() + c.offset - Vec3(0, BlasterTurel::kAimHeight, 0));
        t->player = player;
        Quat before = t->head->transform().rotation();
        Step(30);
        Quat after = t->head->transform().rotation();
        // Normalising a zero-length direction would give values that are not numbers, and these
        // would spread into the rotation.
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(after[i]));
        // The absolute value is taken because a quaternion and its negative describe the same
        // rotation. A dot product below 0.9999 means a turn of more than about 1.6 degrees.
        EXPECT_EQ(std::abs(glm::dot(before, after)) < 0.9999f, c.turns);
        Destroy(&t->gameObject());
        Destroy(player);
        Step();
    }
}

TEST_F(TurretTest, DisableTurelThroughConfiguredCallsStopsEachKindItsOwnWay) {
    auto* blaster = Blaster(BlasterTurel::WorkType::Static, nullptr);
    auto* napalm = Spawn("NapalmTurel", {5, 0, 0})->GetComponent<NapalmTurel>();
    napalm->workType = NapalmTurel::WorkType::Around;
    napalm->rotationSpeed = 90;
    Step();
    GameObject* head = napalm->head.get();
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->GetChild(0)->activeSelf()) << "the small flame burns";
    EXPECT_FALSE(head->GetChild(1)->activeSelf());
    AudioSource* roar = head->GetChild(0)->GetComponent<AudioSource>();
    EXPECT_TRUE(roar->isPlaying());
    Step(60);
    // 60 frames are one second, which at 90 degrees a second makes a quarter turn.
    EXPECT_NEAR(head->transform().localEulerAngles().y, 90, 2);
    // Shows that the blaster really was firing, which gives the zero count after the shutdown its
    // meaning.
    EXPECT_GT(ShotsDuring(0.5f), 0u);

    auto* audio = Engine::Get().GetSystem<AudioSystem>();
    // Reached through the base type's name, answered by the derived turret.
    RunCall(&blaster->gameObject(), "Turel", "DisableTurel");
    RunCall(&napalm->gameObject(), "Turel", "DisableTurel");
    // The second call on the same turret, now by its own type name, must have no further effect:
    // the off sound is still expected only twice for the two turrets.
    RunCall(&napalm->gameObject(), "NapalmTurel", "DisableTurel");
    EXPECT_FALSE(blaster->working);
    EXPECT_FALSE(napalm->working);
    EXPECT_FALSE(head->GetChild(0)->activeSelf());
    EXPECT_FALSE(head->GetChild(1)->activeSelf());
    EXPECT_EQ(audio->CountPlays("Turret_Off"), 2u) << "once per turret";
    EXPECT_FALSE(roar->isPlaying()) << "the flame's roar goes out with it";

    // Bullets still flying would be picked up by the next count, so they are removed first.
    for (TurelBullet* b : FindObjectsOfType<TurelBullet>()) Destroy(&b->gameObject());
    Step();
    // Read after the shutdown. A head still turning would be about 90 degrees further on after the
    // next second.
    float yaw = head->transform().localEulerAngles().y;
    EXPECT_EQ(ShotsDuring(1), 0u);
    EXPECT_NEAR(head->transform().localEulerAngles().y, yaw, 1e-4);
}

TEST_F(TurretTest, TheNapalmFlameFollowsItsTypeAndTheHeadGoesBackOnRefresh) {
    auto* napalm = Spawn("NapalmTurel")->GetComponent<NapalmTurel>();
    // Set before the first frame, so start-up has to apply it. The later change to Small is
    // applied by calling ChangeFlame.
    napalm->flameType = NapalmTurel::FlameType::Big;
    Step();
    GameObject* head = napalm->head.get();
    EXPECT_FALSE(head->GetChild(0)->activeSelf());
    EXPECT_TRUE(head->GetChild(1)->activeSelf());
    EXPECT_EQ(head->GetChild(1)->tag, "FireTrap");
    napalm->flameType = NapalmTurel::FlameType::Small;
    napalm->ChangeFlame();
    EXPECT_TRUE(head->GetChild(0)->activeSelf());
    EXPECT_FALSE(head->GetChild(1)->activeSelf());
    head->transform().SetLocalEulerAngles({0, 40, 0});
    napalm->Refresh();
    // Quat takes w first, so this is the identity rotation, and a dot product of 1 means nothing
    // of the 40 degree turn is left.
    EXPECT_NEAR(glm::dot(head->transform().localRotation(), Quat(1, 0, 0, 0)), 1, 1e-6);
}

TEST_F(TurretTest, TheLaserCannonSweepsEveryTimerSecondsFromTheStartWithItsDirectionsClip) {
    for (auto d : {LaserCannon::Direction::ToLeft, LaserCannon::Direction::ToRight,
                   LaserCannon::Direction::ToCenter}) {
        SCOPED_TRACE(LaserCannon::ClipOf(d));
        auto* cannon = Spawn("LaserCannon")->GetComponent<LaserCannon>();
        cannon->direction = d;
        auto* anim = cannon->GetComponent<Animation>();
        float t0 = Time::time();
        // 11 seconds hold the sweeps at 5 and 10 but not the one at 15, and they end about a
        // second into the second sweep, which the beam check below relies on. ClipStarts returns
        // game times, so t0 is subtracted afterwards.
        std::vector<float> starts = ClipStarts(anim, 11);
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_NEAR(starts[0] - t0, 5, 0.05);
        EXPECT_NEAR(starts[1] - t0, 10, 0.1);
        EXPECT_EQ(anim->currentClip(), LaserCannon::ClipOf(d));
        GameObject* beam = cannon->gameObject().FindChild("Head/Laser");
        EXPECT_TRUE(beam->activeSelf()) << "the beam is out mid-sweep";
        EXPECT_EQ(beam->tag, "LaserTrap");

        cannon->Refresh();
        EXPECT_FALSE(anim->isPlaying());
        EXPECT_FALSE(beam->activeSelf());
        EXPECT_NEAR(cannon->gameObject().FindChild("Head")->transform().localEulerAngles().x, 270, 1e-3);
        // The timer is back at its full value, so a refreshed cannon waits a whole period before
        // it sweeps again.
        EXPECT_FLOAT_EQ(cannon->_timer, cannon->timer);
        Destroy(&cannon->gameObject());
        Step();
    }
}

TEST_F(TurretTest, AMissingSweepClipPlaysNothingButTheTimerStillRestarts) {
    auto* cannon = Spawn("LaserCannon")->GetComponent<LaserCannon>();
    auto* anim = cannon->GetComponent<Animation>();
    anim->clips.clear();
    // Runs 0.2 seconds past the sweep due at 5, so a restarted timer reads about 4.8, while one
    // that had not restarted would be near or below zero.
    RunWatching(5.2f, [](float) {});
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_GT(cannon->_timer, 4.5f);
}

TEST_F(TurretTest, TurretsStayInertInASceneWithoutTheLevelEngine) {
    Destroy(levelEngine);
    Step();
    auto* blaster = Blaster(BlasterTurel::WorkType::Static, nullptr);
    auto* napalm = Spawn("NapalmTurel", {4, 0, 0})->GetComponent<NapalmTurel>();
    napalm->workType = NapalmTurel::WorkType::Around;
    napalm->rotationSpeed = 90;
    auto* cannon = Spawn("LaserCannon", {-4, 0, 0})->GetComponent<LaserCannon>();
    // Six seconds go beyond the cannon's first sweep at 5 and many blaster cooldowns. A napalm
    // head turning at 90 degrees a second would have made one and a half turns and would end
    // facing backwards, so the rotation check below would catch it.
    EXPECT_EQ(ShotsDuring(6), 0u);
    // The turret was never switched off: it is idle only because the scene has no level engine.
    EXPECT_TRUE(blaster->working);
    EXPECT_NEAR(glm::dot(napalm->head->transform().localRotation(), Quat(1, 0, 0, 0)), 1, 1e-6);
    EXPECT_TRUE(napalm->head->GetChild(0)->activeSelf()) << "the editor still shows the chosen flame";
    EXPECT_FALSE(cannon->GetComponent<Animation>()->isPlaying());
}

TEST_F(TurretTest, LevelRecordsSetTheTurretsEditableFields) {
    GameObject* container = GameObject::Create("_INTERACT");
    struct Case {
        const char* objName;
        std::vector<std::pair<const char*, const char*>> attributes;
        std::function<void(GameObject&)> check;
    };
    // Enum fields are written as numbers in a record: here 1 selects Static, Around and Big, and 2
    // selects ToCenter.
    std::vector<Case> cases = {
        {"BlasterTurel",
         {{"workType", "1"}, {"cooldown", "0.5"}},
         [](GameObject& g) {
             EXPECT_EQ(g.GetComponent<BlasterTurel>()->workType, BlasterTurel::WorkType::Static);
             EXPECT_FLOAT_EQ(g.GetComponent<BlasterTurel>()->cooldown, 0.5f);
         }},
        {"NapalmTurel",
         {{"workType", "1"}, {"flame", "1"}},
         [](GameObject& g) {
             EXPECT_EQ(g.GetComponent<NapalmTurel>()->workType, NapalmTurel::WorkType::Around);
             EXPECT_EQ(g.GetComponent<NapalmTurel>()->flameType, NapalmTurel::FlameType::Big);
         }},
        {"LaserCannon",
         {{"laserDirection", "2"}},
         [](GameObject& g) {
             EXPECT_EQ(g.GetComponent<LaserCannon>()->direction, LaserCannon::Direction::ToCenter);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objName);
        level::LevelRecord r{level::Container::Interact, c.objName, {10, 0, 2}, {0, 90, 0}, {}};
        for (auto [name, value] : c.attributes) r.components.Set(name, value);
        std::string err;
        GameObject* g = level::Rebuild(r, *container, err);
        ASSERT_NE(g, nullptr) << err;
        c.check(*g);
        level::LevelRecord back = level::Capture(*g, level::Container::Interact);
        // The way back is compared as parsed numbers, not as text, since Capture may spell a value
        // such as 0.5 differently from the table above.
        for (auto [name, value] : c.attributes) {
            // Must stop the test when the attribute is absent, because the result of Find is
            // dereferenced just below.
            ASSERT_TRUE(back.components.Has(name)) << name;
            float written = 0, expected = 0;
            EXPECT_TRUE(level::ParseReal(*back.components.Find(name), written));
            EXPECT_TRUE(level::ParseReal(value, expected));
            EXPECT_FLOAT_EQ(written, expected) << name;
        }
    }
}

}  // namespace
}  // namespace ash::test
