// How an enemy lives before and between its attacks: its sight box, staying inert outside a level,
// wandering and sleeping, noticing the player with its party, chasing, running and facing.
#include "enemies/EnemyFixture.h"
#include "platform/core/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ash::test {

// Stands in for a wall monitor: the zone reaches monitors by operation name only.
class ZoneMonitorProbe : public Component {
  public:
    // Counts rather than flags, so a zone that repeats its call while the monitor stays inside is
    // noticed.
    int woken = 0, idled = 0;
    void EnabledCanvas() { ++woken; }
    void DisableCanvas() { ++idled; }
};
ASH_REGISTER(ZoneMonitorProbe, Component) {
    // These strings are what the zone calls by, so renaming one here cuts the probe off even
    // though the code still compiles.
    t.Method("EnabledCanvas", &ZoneMonitorProbe::EnabledCanvas);
    t.Method("DisableCanvas", &ZoneMonitorProbe::DisableCanvas);
}

namespace {

// The sight box is the child called "Detector", stretched along its own z axis, so its z scale is
// its reach.
float SightLength(const Enemy& e) {
    return e.gameObject().FindChild("Detector")->transform().localScale().z;
}

TEST_F(EnemyTest, SightBoxReachesTheFirstSolidAhead) {
    PlayerAt({0, 0, -20});
    Enemy* e = MakeEnemy({0, 0, 0}, 0, [](Enemy& x) { x.detectDistance = 10; });
    Step(1);
    EXPECT_NEAR(SightLength(*e), 10, 1e-4) << "nothing ahead: the whole distance";

    // A wall whose face is 3 ahead; a trigger volume in front of it is seen through.
    GameObject* wall = Box("Wall", {0, 1.5f, 3.5f}, {4, 3, 1}, Layers::Wall);
    Box("Volume", {0, 1.5f, 1.5f}, {4, 3, 1}, Layers::Trigger, true);
    e->CalculateDistanceDetect();
    EXPECT_NEAR(SightLength(*e), 3, 1e-3);
    // The box is centred at half its length, 3 / 2 = 1.5, which keeps its near end at the enemy
    // while the far end touches the wall.
    EXPECT_NEAR(e->gameObject().FindChild("Detector")->transform().localPosition().z, 1.5f, 1e-3);

    // Sized again after the wall moved: measured from the enemy, not from the box the first sizing
    // moved forward.
    wall->transform().SetPosition({0, 1.5f, 6.5f});
    // Moving the transform alone does not update the physics scene. Without this the query could
    // still meet the old face at 3 instead of the new one at 6.5 - 0.5 = 6.
    Physics::SyncTransforms();
    e->CalculateDistanceDetect();
    EXPECT_NEAR(SightLength(*e), 6, 1e-3);
}

TEST_F(EnemyTest, OutsideALevelAnEnemyIsSizedButInertAndUncounted) {
    // Renamed before the enemy is made, so the enemy starts up without finding a level.
    level->gameObject().name = "EditorRoot";  // the editor's scene has no "_ENGINE_"
    Floor();
    PlayerAt({0, 0, 4});
    Enemy* e = MakeEnemy({0, 0, 0}, 0, [](Enemy& x) {
        x.behaviorType = Enemy::BehaviorType::Wander;
        x.disableForOptimization = false;
    });
    Step(3 * 60);
    // The enemy is not added to the level's total, which would otherwise include enemies placed in
    // the editor.
    EXPECT_EQ(level->maxEnemy, 0);
    EXPECT_FALSE(e->enabled());
    EXPECT_NEAR(SightLength(*e), 10, 1e-4);
    EXPECT_LT(Apart(e->transform().position(), {0, 0, 0}), 0.05f);
    EXPECT_FALSE(e->agression) << "the player stands in its sight box";
    // A disabled enemy ignores damage as well: its health stays at 100.
    e->Hit(30, {}, "Player");
    EXPECT_FLOAT_EQ(e->hp, 100);
}

TEST_F(EnemyTest, AWandererWalksOnlyWhileItsAnimationIsAwake) {
    Floor();
    PlayerAt({15, 0, 15});
    // Wandering needs both the Wander behaviour and an awake animator. The second row takes away
    // the animator and the last two take away the behaviour; a patroller stands still here just
    // like a stayer.
    struct Case {
        const char* what;
        Enemy::BehaviorType behaviour;
        bool sleeps;
        bool moves;
    } cases[] = {{"awake wanderer", Enemy::BehaviorType::Wander, false, true},
                 {"sleeping wanderer", Enemy::BehaviorType::Wander, true, false},
                 {"stayer", Enemy::BehaviorType::Stay, false, false},
                 {"patroller", Enemy::BehaviorType::Patrol, false, false}};
    std::vector<Enemy*> enemies;
    float x = -12;
    for (const Case& c : cases) {
        enemies.push_back(MakeEnemy({x, 0, -10}, 0, [&](Enemy& e) {
            e.behaviorType = c.behaviour;
            e.disableForOptimization = c.sleeps;
        }));
        x += 8;
    }
    Step(4 * 60);
    // Runs through the same x values as the creation loop (-12, -4, 4, 12), so each enemy is
    // measured from its own starting point.
    x = -12;
    for (size_t i = 0; i < enemies.size(); ++i, x += 8) {
        SCOPED_TRACE(cases[i].what);
        const float moved = Apart(enemies[i]->transform().position(), {x, 0, -10});
        if (cases[i].moves)
            EXPECT_GT(moved, 1.5f);
        else
            EXPECT_LT(moved, 0.05f);
        EXPECT_EQ(enemies[i]->animatorOn(), !cases[i].sleeps);
    }
}

TEST_F(EnemyTest, SightEngagesTheLivingPartyOnceAndTheChaseReachesThePlayer) {
    Floor();
    PlayerAt({0, 0, -12});
    // With a party distance of 5, the two enemies about 2.2 away belong to the party and the one
    // 12 away does not.
    Enemy* seer = MakeEnemy({0, 0, 0}, 0, [](Enemy& e) { e.partyDistance = 5; });
    Enemy* mate = MakeEnemy({2, 0, 1});
    Enemy* fallen = MakeEnemy({-2, 0, 1});
    Enemy* far = MakeEnemy({12, 0, 0});
    // The party has to be gathered while all three are alive. The fallen one dies after that and
    // is still on the list, so engaging must skip it by its state.
    Step(2);
    ASSERT_EQ(seer->partyList.size(), 3u) << "itself and the two beside it";
    fallen->Death("trap");
    // Taken as a baseline so that the check below counts just the sounds caused by this sighting.
    const size_t engagedBefore = Plays("Engage");

    MovePlayer({0, 0, 6});  // into the sight box
    Step(3);
    EXPECT_TRUE(seer->agression);
    EXPECT_TRUE(mate->agression);
    EXPECT_EQ(mate->target.get(), player);
    EXPECT_FALSE(fallen->agression);
    EXPECT_EQ(fallen->target.get(), nullptr);
    EXPECT_FALSE(far->agression);
    EXPECT_EQ(Plays("Engage") - engagedBefore, 2u) << "one engage sound each for the two living members";
    // Once engaged, the sight box is switched off, so the same sighting cannot start the
    // engagement again.
    EXPECT_FALSE(seer->gameObject().FindChild("Detector")->activeSelf());

    // It never gives up: it closes in on the player and stops within reach.
    Step(4 * 60);
    EXPECT_LE(glm::distance(seer->transform().position(), player->transform().position()), 2.3f);
    EXPECT_LT(player->hp, 100);
}

TEST_F(EnemyTest, RunningStartsAtExactlyFortyPercentHealth) {
    Floor();
    PlayerAt({0, 0, 15});
    // The limit itself counts as low health: 41 of 100 still walks and 40 already runs.
    struct Case {
        float hp;
        bool runs;
    } cases[] = {{41, false}, {40, true}, {10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        Enemy* e = MakeEnemy({0, 0, 0}, 0, [](Enemy& x) {
            x.canRun = true;
            x.moveSpeed = 2;
            x.runSpeed = 6;
        });
        Step(1);
        e->SetAgression("Player");
        // Health is lowered after engaging and before the next frame, since the speed is chosen
        // again during that frame.
        e->hp = c.hp;
        Step(1);
        auto* agent = e->GetComponent<NavMeshAgent>();
        if (c.runs)
            EXPECT_FLOAT_EQ(agent->speed, 6);
        else
            EXPECT_LE(agent->speed, 2.5f);
        // The three cases use the same spot, so the enemy is switched off before the next one is
        // made there and cannot push it aside.
        e->gameObject().SetActive(false);
    }
}

TEST_F(EnemyTest, EngagingCancelsThePendingAnimatorSleep) {
    Floor();
    PlayerAt({0, 0, 1.5f});
    Enemy* e = MakeEnemy({0, 0, 0}, 180);  // facing away: it does not see the player
    Step(12);                              // 0.2 s: the sleep is still pending
    // Engaging has to cancel the sleep that is still waiting; otherwise it would take effect
    // during the next 60 frames and stop the attack.
    e->SetAgression("Player");
    Step(60);
    EXPECT_TRUE(e->animatorOn());
    EXPECT_LT(player->hp, 100) << "an engaged enemy whose animator slept would never strike";
    EXPECT_FALSE(e->busy);
}

TEST_F(EnemyTest, FacingThePlayerKeepsTheEnemyUpright) {
    PlayerAt({3, 0, 4});
    // The player is about 7.1 away in a straight line (3, 5 and 4 along the axes), so a reach of 8
    // lets the enemy turn on the spot instead of chasing.
    Enemy* e = MakeEnemy({0, 5, 0}, 0, [](Enemy& x) { x.attackDistance = 8; });
    Step(1);
    e->SetAgression("Player");
    Step(2);
    const Vec3 f = e->transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-4) << "standing 5 up, it must not pitch towards the floor below";
    // The height difference is left out of the direction: (3, 4) divided by its length 5 gives 0.6
    // and 0.8.
    EXPECT_NEAR(f.x, 0.6f, 1e-3);
    EXPECT_NEAR(f.z, 0.8f, 1e-3);
}

TEST_F(EnemyTest, AConfusedEnemyNeitherMovesNorStrikesButItsTimersRun) {
    Floor();
    PlayerAt({0, 0, 1.5f});
    Enemy* e = MakeEnemy({0, 0, 0});
    Step(1);
    e->SetAgression("Player");
    e->SetBreakMind();
    // One second of cooldown against 90 frames, or 1.5 seconds: it runs out while the enemy is
    // still confused.
    e->_cooldown = 1;
    Step(90);
    EXPECT_FLOAT_EQ(player->hp, 100);
    EXPECT_LE(e->_cooldown, 0);
    // The player has not moved and the cooldown is over, so confusion was the one thing holding
    // the strike back.
    e->ClearBreakMind();
    Step(60);
    EXPECT_LT(player->hp, 100);
}

TEST_F(EnemyTest, TheZoneWakesEnemiesAndPutsIdleOnesBackToSleep) {
    Floor();
    PlayerAt({0, 0, -15});
    GameObject* zone = GameObject::Create("Zone");
    zone->layer = Layers::OptimizationZone;
    auto* sphere = zone->AddComponent<SphereCollider>();
    sphere->radius = 6;
    sphere->isTrigger = true;
    // The test moves the player and not the zone, so the zone has to follow the player by itself.
    // With a radius of 6 it reaches the enemy at z 10 once the player stands at z 6, and loses it
    // again at z -15.
    zone->AddComponent<Optimizator>();
    // It faces the player, but its sight of 1 is shorter than the 4 between them. If it noticed
    // the player it would engage and stay awake, and the sleep checks would fail.
    Enemy* e = MakeEnemy({0, 0, 10}, 180, [](Enemy& x) { x.detectDistance = 1; });
    GameObject* monitor = Box("Monitor", {3, 1, 10}, {1, 1, 0.2f}, Layers::Interactive);
    monitor->tag = "InteractMonitor";
    auto* probe = monitor->AddComponent<ZoneMonitorProbe>();
    // Long enough for the sleep that follows the start to take effect, so waking can then be put
    // down to the zone.
    Step(40);
    ASSERT_FALSE(e->animatorOn()) << "asleep far from the player";
    MovePlayer({0, 0, 6});
    Step(3);
    EXPECT_TRUE(e->animatorOn());
    EXPECT_EQ(probe->woken, 1);
    MovePlayer({0, 0, -15});
    Step(3);
    EXPECT_FALSE(e->animatorOn());
    EXPECT_EQ(probe->idled, 1);
    // Engaged first and then taken through the zone once more: leaving it must no longer put this
    // enemy to sleep.
    e->SetAgression("Player");
    Step(3);
    MovePlayer({0, 0, 6});
    Step(2);
    MovePlayer({0, 0, -15});
    Step(3);
    EXPECT_TRUE(e->animatorOn()) << "an engaged enemy stays awake";
}

}  // namespace
}  // namespace ash::test

namespace ash::test {
namespace {

TEST_F(EnemyTest, AModelVariantPicksOneOfItsMeshesAndAnEmptyListKeepsTheBody) {
    // The body starts as "cube", which is in neither of the filled lists, so a variant that picked
    // nothing would be caught there. With an empty list "cube" is the right answer.
    struct Case {
        std::vector<std::string> meshes;
        std::vector<std::string> allowed;
    } cases[] = {{{}, {"cube"}}, {{"sphere"}, {"sphere"}}, {{"sphere", "capsule"}, {"sphere", "capsule"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meshes.size());
        GameObject* body = GameObject::Create("Body");
        auto* r = body->AddComponent<MeshRenderer>();
        r->mesh = "cube";
        GameObject* model = GameObject::Create("model");
        model->SetActive(false);  // woken below, once its fields are set
        auto* v = model->AddComponent<EnemyModelVariants>();
        // The renderer belongs to a separate object, so the variant changes a mesh outside its own
        // GameObject through this reference.
        v->meshRender = r;
        v->meshes = c.meshes;
        model->SetActive(true);
        // With two meshes the choice is left open, so the test asks whether the result is one of
        // the allowed names and not which one it is.
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), r->mesh), c.allowed.end()) << r->mesh;
    }
}

}  // namespace
}  // namespace ash::test
