/*
 * Checks deep copies of object trees, references across destruction, access to fields by name, and
 * Euler angle conversion. The linker component carries values, references and a list of
 * references; its registered fields are what Instantiate carries over, with references into the
 * copied tree redirected to the copy. Destruction is deferred, so the tests call Step before
 * expecting an object or component to be gone.
 */
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "support/TestEngine.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {
namespace {

class TestLinker : public Component {
  public:
    int count = 3;
    Vec3 offset{1, 2, 3};
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Ref<TestLinker> peer;
    std::vector<Ref<GameObject>> list;
    // Missing from the registration below, so a copy starts again at 7 even though the original
    // was set to 1.
    int notCopied = 7;  // working state, not a field
};
ASH_REGISTER(TestLinker, Component) {
    t.Field("count", &TestLinker::count);
    t.Field("offset", &TestLinker::offset);
    t.Field("inside", &TestLinker::inside);
    t.Field("outside", &TestLinker::outside);
    t.Field("peer", &TestLinker::peer);
    t.Field("list", &TestLinker::list);
}

using InstantiateTest = test::EngineTest;

TEST_F(InstantiateTest, DeepCopyRetargetsReferencesInsideTheCopy) {
    GameObject* world = GameObject::Create("World");
    GameObject* root = GameObject::Create("Door");
    GameObject* panel = GameObject::Create("Panel", root);
    // This local offset should survive the copy: with the new root at (10, 0, 0), the copied panel
    // ends up at x 10 and y 1.
    panel->transform().SetLocalPosition({0, 1, 0});
    panel->SetActive(false);
    auto* a = root->AddComponent<TestLinker>();
    auto* b = GameObject::Create("Light", root)->AddComponent<TestLinker>();
    a->count = 9;
    a->inside = panel;
    a->outside = world;
    a->peer = b;
    // One entry points inside the tree and one outside, to show that list elements are redirected
    // one by one and not as a whole.
    a->list = {Ref<GameObject>(panel), Ref<GameObject>(world)};
    a->notCopied = 1;

    // The quaternion has w first, so this is no rotation and the panel's offset is not turned.
    GameObject* copy = Instantiate(*root, Vec3(10, 0, 0), Quat(1, 0, 0, 0));
    auto* ca = copy->GetComponent<TestLinker>();
    ASSERT_NE(ca, nullptr);
    EXPECT_NE(ca, a);
    EXPECT_EQ(ca->count, 9);
    EXPECT_EQ(ca->offset, Vec3(1, 2, 3));
    EXPECT_EQ(ca->notCopied, 7);
    GameObject* copyPanel = copy->FindChild("Panel");
    ASSERT_NE(copyPanel, nullptr);
    EXPECT_FALSE(copyPanel->activeSelf());
    EXPECT_EQ(ca->inside.get(), copyPanel);
    EXPECT_EQ(ca->outside.get(), world) << "references outside the copied tree stay";
    EXPECT_EQ(ca->peer.get(), copy->FindChild("Light")->GetComponent<TestLinker>());
    EXPECT_EQ(ca->list[0].get(), copyPanel);
    EXPECT_EQ(ca->list[1].get(), world);
    EXPECT_FLOAT_EQ(copyPanel->transform().position().x, 10.f);
    EXPECT_FLOAT_EQ(copyPanel->transform().position().y, 1.f);
}

TEST_F(InstantiateTest, ReferencesTurnNullWhenTheTargetIsDestroyed) {
    GameObject* target = GameObject::Create("T");
    auto* l = GameObject::Create("L")->AddComponent<TestLinker>();
    l->outside = target;
    Destroy(target);
    // Destroy only marks the object, so the reference stays valid for the rest of the frame.
    EXPECT_EQ(l->outside.get(), target) << "still there until the end of the frame";
    EXPECT_TRUE(target->destroyPending());
    Step();
    EXPECT_EQ(l->outside.get(), nullptr);
}

TEST_F(InstantiateTest, DelayedDestroyAndComponentDestroy) {
    GameObject* g = GameObject::Create("G");
    auto* l = g->AddComponent<TestLinker>();
    // Given a component, Destroy removes just that component. The object stays and is used again
    // below.
    Destroy(l);
    Step();
    EXPECT_EQ(g->GetComponent<TestLinker>(), nullptr);
    Destroy(g, 0.5f);
    // 20 frames of 0.02 s reach 0.4 s, before the 0.5 s delay runs out. The next ten bring it to
    // 0.6 s.
    Step(20, 0.02f);
    EXPECT_NE(GameObject::Find("G"), nullptr);
    Step(10, 0.02f);
    EXPECT_EQ(GameObject::Find("G"), nullptr);
}

TEST_F(InstantiateTest, ReflectionReadsWritesAndCalls) {
    auto* l = GameObject::Create("R")->AddComponent<TestLinker>();
    const TypeInfo* t = Registry::Get().Find("TestLinker");
    ASSERT_NE(t, nullptr);
    std::string err;
    // A vector is written as three numbers separated by bars, and toString gives back the same
    // form.
    ASSERT_TRUE(t->FindField("offset")->fromString(*l, "4|5.5|-6", err)) << err;
    EXPECT_EQ(l->offset, Vec3(4, 5.5f, -6));
    EXPECT_EQ(t->FindField("offset")->toString(*l), "4|5.5|-6");
    EXPECT_FALSE(t->FindField("count")->fromString(*l, "abc", err));
    // A failed parse leaves the field as it was, here at its initial 3.
    EXPECT_EQ(l->count, 3);
    EXPECT_NE(t->FindField("enabled"), nullptr) << "base fields are found through the chain";
    const TypeInfo* tr = Registry::Get().Find("Transform");
    // Writing this field as text has to turn the transform itself, which the forward vector below
    // confirms.
    ASSERT_TRUE(tr->FindField("localEulerAngles")->fromString(l->transform(), "0|90|0", err));
    EXPECT_EQ(tr->FindField("localEulerAngles")->toString(l->transform()), "0|90|0");
    Vec3 f = l->transform().forward();
    EXPECT_NEAR(f.x, 1.f, 1e-5) << "a positive yaw turns right";
}

TEST_F(InstantiateTest, EulerAnglesRoundTripInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    // Inputs outside the range come back as the equivalent angle: -10 as 350, -90 as 270 and 370
    // as 10. The other cases must come back unchanged.
    for (auto c : {Case{{30, 45, 10}, {30, 45, 10}}, Case{{-10, -90, 0}, {350, 270, 0}},
                   Case{{0, 370, 0}, {0, 10, 0}}, Case{{80, 200, 300}, {80, 200, 300}}}) {
        Vec3 e = math::ToEuler(math::Euler(c.in));
        EXPECT_NEAR(e.x, c.out.x, 1e-3);
        EXPECT_NEAR(e.y, c.out.y, 1e-3);
        EXPECT_NEAR(e.z, c.out.z, 1e-3);
    }
}

}  // namespace
}  // namespace ash
