// The roster's templates: every enemy builds, carries the parts and clips its behaviour relies on,
// and the roster covers every kind of enemy the game needs.
#include "enemies/Enemy.h"
#include "enemies/EnemyBullet.h"
#include "enemies/EnemyDissolve.h"
#include "enemies/EnemyParts.h"
#include "platform/render/MeshRenderer.h"
#include "platform/animation/Animator.h"
#include "platform/content/Content.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ash::test {
namespace {

// Enemy templates are built by name from the content library and held to what the combat code
// expects of them. The first test takes each name in this list in turn and checks its parts,
// sounds, effects and animation events, looking only at the attack clips that enemy's flags call
// for. The second builds the whole list at once and asks that each kind of enemy be met by at
// least one member, then follows every shooter to its bullet template. A name added here comes
// under both tests.
const char* const kRoster[] = {"Biter", "Crusher", "Spitter", "Shaman", "Warden", "Boomer", "Overseer"};

class EnemyRosterTest : public EngineTest {};

// Matches on the function name alone, whatever the event's time or argument; a clip without events
// gives false.
bool HasEvent(const AnimationClip& c, const std::string& fn) {
    return std::any_of(c.events.begin(), c.events.end(),
                       [&](const ClipEvent& e) { return e.function == fn; });
}

// An event's argument may hold another type, in which case get_if returns null. The result is then
// -1, which is neither 0 nor 1, so a missing or mistyped argument fails the checks below instead
// of passing as 0.
int IntArg(const ClipEvent& e) {
    const int32_t* v = std::get_if<int32_t>(&e.argument);
    return v ? *v : -1;
}

TEST_F(EnemyRosterTest, EveryEnemyHasItsPartsClipsAndRelayEvents) {
    struct Attack {
        const char* state;
        const char* strike;
        // Says whether an enemy needs this row at all. A bullet shooter, for example, is excused
        // from the Attack and SecondAttack clips and must have BulletAttack instead.
        bool (*uses)(const Enemy&);
    } attacks[] = {
        {"Attack", "AttackHit", [](const Enemy& e) { return !e.bulletAttack; }},
        {"SecondAttack", "SecondAttackHit", [](const Enemy& e) { return e.secondAttack && !e.bulletAttack; }},
        {"BulletAttack", "BulletAttack", [](const Enemy& e) { return e.bulletAttack; }},
        {"SpecialAttack", "SpecialAttackDamage", [](const Enemy& e) { return e.specialAttack; }},
    };
    for (const char* name : kRoster) {
        SCOPED_TRACE(name);
        GameObject* go = Content::Instantiate(std::string("enemies/") + name);
        ASSERT_NE(go, nullptr);
        Enemy* e = go->GetComponent<Enemy>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(go->tag, "Enemy");
        EXPECT_NE(go->GetComponent<BoxCollider>(), nullptr);
        EXPECT_NE(go->GetComponent<NavMeshAgent>(), nullptr);
        for (const char* child : {"Detector", "Audio", "Shield"})
            EXPECT_NE(go->FindChild(child), nullptr) << child;
        EXPECT_NE(go->FindChild("Detector")->GetComponent<EnemyDetector>(), nullptr);
        EXPECT_EQ(go->GetChild(0)->name, "model") << "a restored dead enemy hides its first child: the body";
        EXPECT_TRUE(e->engageSound && e->attackSound && e->hitSound && e->deathSound);
        // Read this as an implication: the sound is required only of enemies that have a special
        // attack.
        EXPECT_TRUE(!e->specialAttack || e->specialAttackSound);
        // Every effect and shot it names is content the game has.
        for (const std::string* fx : {&e->bullet, &e->fxAfterAttack, &e->boomDeathFx, &e->specialAttackFx})
            EXPECT_TRUE(fx->empty() || Content::HasTemplate(*fx)) << *fx;
        ASSERT_NE(e->dissolveObj.get(), nullptr);
        EXPECT_NE(e->dissolveObj->GetComponent<EnemyDissolve>(), nullptr);
        auto* variants = go->GetComponentInChildren<EnemyModelVariants>(true);
        ASSERT_NE(variants, nullptr);
        EXPECT_FALSE(variants->meshes.empty());
        EXPECT_NE(variants->meshRender.get(), nullptr);

        Animator* anim = e->animator.get();
        ASSERT_TRUE(anim && anim->controller);
        EXPECT_NE(anim->GetComponent<AnimationEvent>(), nullptr) << "the relay sits beside the controller";
        const AnimatorController& c = *anim->controller;
        // These states are demanded of every enemy, whatever its attacks; FindState gives a
        // negative index for a state that is missing.
        for (const char* state : {"Idle", "Walk", "Run", "Hit", "Death"})
            EXPECT_GE(c.FindState(state), 0) << state;
        const AnimationClip& hit = c.states[static_cast<size_t>(c.FindState("Hit"))].clip;
        // Two events are the least that can bracket the clip; with one, front and back would be
        // the same event.
        ASSERT_GE(hit.events.size(), 2u);
        EXPECT_EQ(hit.events.front().function, "hit");
        EXPECT_EQ(IntArg(hit.events.front()), 1);
        EXPECT_EQ(IntArg(hit.events.back()), 0);
        for (const Attack& a : attacks) {
            if (!a.uses(*e)) continue;
            SCOPED_TRACE(a.state);
            const int s = c.FindState(a.state);
            // Stops before the cast below, where a negative index would turn into a huge unsigned
            // one.
            ASSERT_GE(s, 0);
            const AnimationClip& clip = c.states[static_cast<size_t>(s)].clip;
            // Three is the minimum: the opening Attack(0), the strike and the closing Attack(1).
            ASSERT_GE(clip.events.size(), 3u);
            EXPECT_EQ(clip.events.front().function, "Attack");
            // Attack clips open with 0 and close with 1, the reverse of the hit clip, which opens
            // with 1 and closes with 0.
            EXPECT_EQ(IntArg(clip.events.front()), 0);
            // The opening event must sit at the very start, so that the enemy is marked busy as
            // soon as the clip begins.
            EXPECT_FLOAT_EQ(clip.events.front().time, 0);
            EXPECT_EQ(clip.events.back().function, "Attack");
            EXPECT_EQ(IntArg(clip.events.back()), 1);
            EXPECT_TRUE(HasEvent(clip, a.strike));
            EXPECT_LT(clip.events.back().time, clip.length) << "the end event fires before the clip leaves";
        }
        Destroy(go);
    }
}

TEST_F(EnemyRosterTest, TheRosterCoversEveryKindOfEnemy) {
    struct Kind {
        const char* what;
        // The kinds may overlap, so one enemy can satisfy several of them; each needs only one
        // match.
        std::function<bool(const Enemy&)> is;
    } kinds[] = {
        {"fast melee biter", [](const Enemy& e) { return !e.bulletAttack && e.moveSpeed >= 3 && e.canRun; }},
        {"slow heavy striker",
         [](const Enemy& e) { return e.secondAttack && e.moveSpeed < 2 && e.maxHp >= 120; }},
        {"ranged shooter", [](const Enemy& e) { return e.bulletAttack && !e.bullet.empty(); }},
        {"caster",
         [](const Enemy& e) { return e.specialAttack && !e.isEndBoss && !e.specialAttackFx.empty(); }},
        {"shielded brute", [](const Enemy& e) { return e.superShield; }},
        {"exploder", [](const Enemy& e) { return e.boomDeath && !e.boomDeathFx.empty(); }},
        {"end boss",
         [](const Enemy& e) {
             return e.isEndBoss && !e.mainBossMaterial.empty() && !e.shieldBossMaterial.empty();
         }},
    };
    std::vector<GameObject*> built;
    for (const char* name : kRoster) built.push_back(Content::Instantiate(std::string("enemies/") + name));
    for (const Kind& k : kinds) {
        bool found = false;
        // A template that failed to build is null and is passed over here; once a match is found,
        // the remaining enemies are not tested for that kind.
        for (GameObject* go : built) found = found || (go && k.is(*go->GetComponent<Enemy>()));
        EXPECT_TRUE(found) << k.what;
    }
    // The shooter's bullet leaves the acid pool where it lands.
    for (GameObject* go : built) {
        const Enemy& e = *go->GetComponent<Enemy>();
        if (!e.bulletAttack) continue;
        // The bullet field already holds the full template path, so no folder is put in front of
        // it as is done for the roster names.
        GameObject* shot = Content::Instantiate(e.bullet);
        ASSERT_NE(shot, nullptr);
        auto* b = shot->GetComponent<EnemyBullet>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->floorTrapAfterDestroy, "AcidPool");
        EXPECT_TRUE(Content::HasTemplate(b->effectAfterDestroy)) << b->effectAfterDestroy;
        // A shot that meets nothing ends with its lifetime, so the template must give it a
        // positive one.
        EXPECT_GT(b->lifeTime, 0);
    }
}

}  // namespace
}  // namespace ash::test
