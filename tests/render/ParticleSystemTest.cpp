/*
 * Drives particle systems through fixed time steps and checks how many particles live, how they
 * look and when an effect ends. Emission and particle life are separate: a system can stop
 * emitting and still count as playing until its last particle dies. The last tests load shipped
 * effects, which remove themselves from the scene once both particles and sound are done.
 */
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/audio/Audio.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestEngine.h"

namespace ash {
namespace {

class ParticleSystemTest : public test::EngineTest {
  protected:
    ParticleSystem* Make(bool looping, float rate, float lifetime, float duration, int burst = 0) {
        auto* go = GameObject::Create("Sparks");
        // The object stays inactive while its fields are set because activation starts the effect.
        // The burst is already counted when Make returns, so values set on an active object would
        // come too late for it.
        go->SetActive(false);
        auto* p = go->AddComponent<ParticleSystem>();
        p->looping = looping;
        p->emissionRate = rate;
        p->lifetime = lifetime;
        p->duration = duration;
        p->burst = burst;
        go->SetActive(true);
        return p;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
    auto* p = Make(true, 10, 0.5f, 5);
    ASSERT_TRUE(p->isPlaying());
    Step(30, 1.f / 60.f);  // 0.5 s: ~5 emitted, the first few reaching the end of life
    EXPECT_GE(p->particleCount(), 4);
    EXPECT_LE(p->particleCount(), 5);
    Step(60, 1.f / 60.f);  // steady state: rate x lifetime
    EXPECT_NEAR(p->particleCount(), 5, 1);
    for (const Particle& q : p->particles()) EXPECT_LT(q.age, 0.5f);
}

TEST_F(ParticleSystemTest, OneShotStopsAfterItsDurationAndFinishesWhenParticlesDie) {
    // With no rate, the 8 burst particles are all there is. Emission ends at 0.2 s and the
    // particles at 0.3 s; 15 frames stop between the two at 0.25 s, and 6 more reach 0.35 s, past
    // both.
    auto* p = Make(false, 0, 0.3f, 0.2f, 8);
    EXPECT_EQ(p->particleCount(), 8);
    Step(15, 1.f / 60.f);  // 0.25 s: no longer emitting, particles still alive
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());
    Step(6, 1.f / 60.f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    EXPECT_EQ(p->particleCount(), 8) << "playing again fires the burst again";
}

TEST_F(ParticleSystemTest, LoopingRepeatsTheBurstAndStopLetsParticlesLiveOut) {
    // The lifetime of 10 s outlasts the simulated time, so no particle dies and the count is
    // simply 3 bursts of 3.
    auto* p = Make(true, 0, 10, 1, 3);
    p->Simulate(2.5f);
    EXPECT_EQ(p->particleCount(), 9) << "bursts at 0, 1 and 2 s";
    p->Stop();
    p->Simulate(0.1f);
    EXPECT_EQ(p->particleCount(), 9);
    EXPECT_TRUE(p->isPlaying());
    // Unlike Stop, Clear drops the living particles, so nothing is left to keep the system
    // playing.
    p->Clear();
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowLifeAndSameSeedGivesSameParticles) {
    auto* p = Make(false, 0, 1, 1, 0);
    p->startColor = Color(1, 1, 1, 1);
    p->colorOverLifetime = {Color(1, 0, 0, 1), Color(0, 0, 1, 0)};
    p->startSize = 1;
    p->endSize = 0;
    // This particle is made by hand, as the system emits none. At age 0.5 of 1 it is halfway from
    // red to blue, from opaque to clear and from size 1 to 0.
    Particle q;
    q.lifetime = 1;
    q.size = 1;
    q.age = 0.5f;
    Color mid = p->ColorAt(q);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5);
    EXPECT_NEAR(mid.b, 0.5f, 1e-5);
    EXPECT_NEAR(mid.a, 0.5f, 1e-5);
    EXPECT_NEAR(p->SizeAt(q), 0.5f, 1e-5);

    // Neither system is given a seed, so equal velocities show that the default does not differ
    // between objects.
    auto* a = Make(false, 0, 1, 1, 5);
    auto* b = Make(false, 0, 1, 1, 5);
    ASSERT_EQ(a->particleCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
        // Within the 25 degree cone around forward (+Z).
        EXPECT_GT(glm::normalize(a->particles()[i].velocity).z, std::cos(12.6f * math::kDeg2Rad));
    }
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesTheEffect) {
    auto* p = Make(true, 20, 1, 5);
    Step(10);
    int n = p->particleCount();
    Time::SetTimeScale(0);
    Step(30);
    EXPECT_EQ(p->particleCount(), n);
    // The time scale is global and would carry over into whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(ParticleSystemTest, VariationSpreadsSpeedsAndSizesWithinTheirRange) {
    auto* p = Make(false, 0, 1, 0.1f);
    p->startSpeed = 4;
    p->speedVariation = 0.5f;
    p->startSize = 0.2f;
    p->sizeVariation = 0.25f;
    // Emit comes after the ranges are set, since speed and size are fixed at birth. Speeds may
    // span 4 x (1 ± 0.5), or 2 to 6, and sizes 0.2 x (1 ± 0.25), or 0.15 to 0.25. The spread
    // checks fail if the variation is ignored.
    p->Emit(200);
    float slow = 1e9f, fast = 0, small = 1e9f, large = 0;
    for (const Particle& q : p->particles()) {
        float v = glm::length(q.velocity);
        slow = std::min(slow, v), fast = std::max(fast, v);
        small = std::min(small, q.size), large = std::max(large, q.size);
    }
    EXPECT_GE(slow, 2.f - 1e-4f);
    EXPECT_LE(fast, 6.f + 1e-4f);
    EXPECT_GT(fast - slow, 3.f) << "the range is used";
    EXPECT_GE(small, 0.15f - 1e-5f);
    EXPECT_LE(large, 0.25f + 1e-5f);
    EXPECT_GT(large - small, 0.08f);
}

TEST_F(ParticleSystemTest, ShippedEffectsPlayOnceAndRemoveThemselves) {
    for (const char* name :
         {"Fx_MuzzleFlash", "Fx_ImpactSparks", "Fx_ImpactDust", "Fx_Blood", "Fx_Explosion"}) {
        GameObject* fx = Content::Instantiate(std::string("fx/") + name, Vec3(0, 1, 0), Quat(1, 0, 0, 0));
        ASSERT_NE(fx, nullptr) << name;
        auto* ps = fx->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr) << name;
        Step(1);
        EXPECT_GT(ps->particleCount(), 0) << name;
        Step(180);
        // The effect is looked up by name because `fx` and `ps` may no longer be used once it has
        // removed itself.
        EXPECT_EQ(GameObject::Find(name), nullptr) << name << " is still in the scene after 3 s";
    }
    // A bolt's trail lasts as long as the bolt.
    GameObject* bolt = Content::Instantiate("fx/Fx_EnergyBolt", Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_NE(bolt, nullptr);
    Step(180);
    EXPECT_EQ(GameObject::Find("Fx_EnergyBolt"), bolt);
    EXPECT_GT(bolt->GetComponent<ParticleSystem>()->particleCount(), 10);
}

TEST_F(ParticleSystemTest, AFinishedEffectWaitsForItsSoundBeforeItGoes) {
    GameObject* fx = Content::Instantiate("fx/Fx_ImpactSparks", Vec3(0, 1, 0), Quat(1, 0, 0, 0));
    ASSERT_NE(fx, nullptr);
    auto* sound = fx->GetComponent<AudioSource>();
    ASSERT_NE(sound, nullptr);
    Step(1);
    // If the sound had not started, the wait checked below would prove nothing.
    ASSERT_TRUE(sound->isPlaying());
    Step(24);  // 0.4 s: the sparks (0.35 s) are gone, the 0.5 s impact is not
    EXPECT_FALSE(fx->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_EQ(GameObject::Find("Fx_ImpactSparks"), fx) << "the sound would be cut off";
    // That makes 37 frames, about 0.62 s, which is past the end of the sound.
    Step(12);
    EXPECT_EQ(GameObject::Find("Fx_ImpactSparks"), nullptr);
}

}  // namespace
}  // namespace ash
