#include "SdlTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sdl/QualityProbe.h"

namespace ash::sdl::test {
namespace {

TEST(QualityChoice, TheHighestShadowLevelThatFitsTheFrame) {
    struct Case {
        double ms[3];  // probe room frame at shadow levels 2, 1 and 0; 0 = not measured
        int shadows;
    } cases[] = {
        {{1.5, 1.4, 1.0}, 2},  // fast: everything
        {{25, 14, 8}, 1},      // the spot maps are too much, the sun's fit
        {{0, 14, 8}, 1},       // a level not measured is not assumed to fit
        {{18, 0, 0}, 1},       // time ran out after the full level: the one below is estimated from it
        {{20, 0, 0}, 0},      {{40, 30, 20}, 0},  // nothing fits: no shadows rather than a slow game
        {{0, 0, 0}, 0},                           // no measurement at all
    };
    for (const Case& c : cases) {
        QualityMeasurement m;
        for (int i = 0; i < 3; ++i) m.frameMs[2 - i] = c.ms[i];
        QualityLevels q = ChooseQuality(m);
        EXPECT_EQ(q.shadows, c.shadows) << c.ms[2] << "/" << c.ms[1] << "/" << c.ms[0];
        EXPECT_EQ(q.effects, c.shadows);
    }
}

class QualityTest : public SdlTest {
  protected:
    void SetUpRoom() {
        auto* sun = GameObject::Create("Sun");
        sun->transform().SetEulerAngles(Vec3(90, 0, 0));
        sunLight = sun->AddComponent<Light>();
        sunLight->type = LightType::Directional;
        sunLight->shadows = true;
        auto* lamp = GameObject::Create("Lamp");
        lamp->transform().SetPosition({2, 6, 0});
        lamp->transform().SetEulerAngles(Vec3(90, 0, 0));
        spot = lamp->AddComponent<Light>();
        spot->type = LightType::Spot;
        spot->spotAngle = 120;
        spot->range = 20;
        spot->shadows = true;
        for (auto [name, pos, scale] : {std::tuple{"Floor", Vec3(0, 0, 0), Vec3(20, 0.1f, 20)},
                                        std::tuple{"Roof", Vec3(-5, 4, 0), Vec3(10, 0.2f, 20)}}) {
            auto* go = GameObject::Create(name);
            go->transform().SetPosition(pos);
            go->transform().SetLocalScale(scale);
            go->AddComponent<MeshRenderer>()->materials = {"White"};
        }
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->transform().SetPosition({0, 2, 0});
        cam->transform().SetEulerAngles(Vec3(90, 0, 0));
    }
    Light* sunLight = nullptr;
    Light* spot = nullptr;
};

TEST_F(QualityTest, ShadowLevelsDecideWhichShadowPassesAreDrawn) {
    SetUpRoom();
    // Each light alone, at each level: passes drawn or not.
    struct Case {
        int level;
        bool sun, spotLight, drawn;
    } cases[] = {
        {0, true, false, false}, {0, false, true, false}, {1, true, false, true},
        {1, false, true, false}, {2, true, false, true},  {2, false, true, true},
    };
    for (const Case& c : cases) {
        Prefs::SetInt(QualityLevels::kShadowKey, c.level);
        sunLight->shadows = c.sun;
        spot->shadows = c.spotLight;
        // Move the roof so no shadow map can be reused from the case before.
        GameObject::Find("Roof")->transform().SetPosition({-5, 4.f + 0.01f * static_cast<float>(c.level), 0});
        Draw();
        EXPECT_EQ(backend->lastStats().shadowDrawCalls > 0, c.drawn)
            << "level " << c.level << (c.sun ? " sun" : " spot");
    }
    // With the sun's shadows off the roof's shade is gone from the floor.
    spot->shadows = false;
    spot->intensity = 0;
    sunLight->shadows = true;
    Prefs::SetInt(QualityLevels::kShadowKey, 0);
    Draw();
    EXPECT_NEAR(At(width / 4, height / 2).r, At(width * 3 / 4, height / 2).r, 6);
    Prefs::SetInt(QualityLevels::kShadowKey, 1);
    Draw();
    EXPECT_LT(At(width / 4, height / 2).r + 60, At(width * 3 / 4, height / 2).r);
}

TEST_F(QualityTest, EffectLevelsThinTheParticlesDrawnNotTheSimulation) {
    SetUpRoom();
    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    ps->transform().SetPosition({0, 1, 0});
    ps->emissionRate = 0;
    ps->lifetime = 10;
    ps->Emit(41);
    for (auto [level, drawn] : {std::pair{2, 41}, {1, 21}, {0, 11}}) {
        Prefs::SetInt(QualityLevels::kEffectKey, level);
        Draw();
        EXPECT_EQ(backend->lastStats().particles, drawn) << "effect level " << level;
        EXPECT_EQ(ps->particleCount(), 41);
    }
    Prefs::SetInt(QualityLevels::kEffectKey, 7);  // out of range: clamped, not trusted
    Draw();
    EXPECT_EQ(backend->lastStats().particles, 41);
}

TEST_F(QualityTest, TheFirstStartMeasuresOnceAndLaterStartsKeepTheChoice) {
    ASSERT_FALSE(QualityLevels::Chosen());
    QualityMeasurement m = MeasureQuality(*backend);
    EXPECT_GT(m.frameMs[2], 0) << "the full level is always measured";
    EXPECT_GT(m.emptyMs, 0);
    EXPECT_EQ(GameObject::Find("QualityProbe"), nullptr) << "the probe room is gone afterwards";

    // Half a choice (an effect level the player set): measured, and the player's level kept.
    Prefs::SetInt(QualityLevels::kEffectKey, 0);
    ASSERT_FALSE(QualityLevels::Chosen());
    QualityLevels first = ChooseQualityAtFirstStart(*backend);
    EXPECT_EQ(first.effects, 0);
    ASSERT_TRUE(QualityLevels::Chosen());
    EXPECT_EQ(Prefs::GetInt(QualityLevels::kShadowKey, -1), first.shadows);
    EXPECT_EQ(Prefs::GetInt(QualityLevels::kEffectKey, -1), first.effects);

    // The player (or an earlier start) chose otherwise: that choice stays.
    QualityLevels mine;
    mine.shadows = first.shadows == 0 ? 2 : 0;
    mine.effects = 1;
    mine.Store();
    QualityLevels later = ChooseQualityAtFirstStart(*backend);
    EXPECT_EQ(later.shadows, mine.shadows);
    EXPECT_EQ(later.effects, 1);
    EXPECT_EQ(Prefs::GetInt(QualityLevels::kShadowKey, -1), mine.shadows);
}

}  // namespace
}  // namespace ash::sdl::test
