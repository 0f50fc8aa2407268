/*
 * Checks light and fog values as plain numbers, without drawing anything. The light test sets
 * fields through the type registry and then samples the falloff at points around a lamp; the fog
 * test varies the end distance. Both also check that a component leaves the global lookup once its
 * object is inactive or destroyed.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "support/TestEngine.h"

#include <nlohmann/json.hpp>

namespace ash {
namespace {

class LightingTest : public test::EngineTest {};

TEST_F(LightingTest, LightFieldsReadFromDataAndFallOffToRange) {
    auto* go = GameObject::Create("Lamp");
    auto* l = go->AddComponent<Light>();
    const TypeInfo* t = Registry::Get().Of<Light>();
    std::string err;
    ASSERT_TRUE(t->FindField("type")->fromJson(*l, "Spot", err)) << err;
    ASSERT_TRUE(t->FindField("color")->fromJson(*l, "#FF0000", err)) << err;
    EXPECT_EQ(l->type, LightType::Spot);
    EXPECT_EQ(l->color, Color(1, 0, 0, 1));
    EXPECT_FALSE(t->FindField("type")->fromJson(*l, "Area", err));

    l->type = LightType::Point;
    l->range = 10;
    EXPECT_FLOAT_EQ(l->Attenuation(Vec3(0, 0, 0)), 1);
    EXPECT_GT(l->Attenuation(Vec3(0, 0, 2)), l->Attenuation(Vec3(0, 0, 5)));
    EXPECT_EQ(l->Attenuation(Vec3(0, 0, 10.5f)), 0);

    // A spot light (forward +Z) reaches ahead but not behind or far to the side.
    l->type = LightType::Spot;
    l->spotAngle = 40;
    EXPECT_GT(l->Attenuation(Vec3(0, 0, 3)), 0);
    EXPECT_EQ(l->Attenuation(Vec3(0, 0, -3)), 0);
    // This point is 45 degrees off the forward axis, so it is outside the 40 degree spot although
    // well within the range of 10.
    EXPECT_EQ(l->Attenuation(Vec3(3, 0, 3)), 0);

    EXPECT_EQ(RenderList<Light>::All().size(), 1u);
    go->SetActive(false);
    EXPECT_TRUE(RenderList<Light>::All().empty());
}

TEST_F(LightingTest, FogRunsLinearlyToTheFarDistanceUnlessAnEndIsGiven) {
    EXPECT_EQ(RenderSettings::Current(), nullptr);
    auto* s = GameObject::Create("Settings")->AddComponent<RenderSettings>();
    EXPECT_EQ(RenderSettings::Current(), s);
    EXPECT_EQ(s->FogFactor(50, 100), 0) << "fog off";
    s->fog = true;
    s->fogStart = 10;
    // An end of 0 stands for the far distance, here 100: at 55 the factor is (55 - 10) / (100 -
    // 10) = 0.5. With an end of 30, distance 20 gives (20 - 10) / (30 - 10) = 0.5. Outside start
    // and end the result is held at 0 or 1.
    struct Case {
        float end, distance, expected;
    } cases[] = {{0, 10, 0}, {0, 55, 0.5f}, {0, 100, 1}, {0, 200, 1}, {30, 20, 0.5f}, {30, 5, 0}};
    for (auto& c : cases) {
        s->fogEnd = c.end;
        EXPECT_NEAR(s->FogFactor(c.distance, 100), c.expected, 1e-5) << c.end << " " << c.distance;
    }
    Destroy(&s->gameObject());
    Step();
    EXPECT_EQ(RenderSettings::Current(), nullptr);
}

}  // namespace
}  // namespace ash
