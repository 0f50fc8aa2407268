/*
 * Pins down the order of component callbacks and how it holds when objects are inactive, disabled,
 * destroyed, moved between scenes or changed in the middle of a frame. A recording component
 * appends its label and the callback name to one global list, which the fixture empties before
 * each test and the tests empty again between phases. Step advances the engine, and the frame time
 * passed to it decides how many fixed steps run. Other small components change the tree from
 * inside their own callbacks.
 */
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Log.h"
#include "support/TestEngine.h"
#include "platform/core/FieldTraitsJson.h"

#include <string>
#include <vector>

namespace ash {
namespace {

// Kept outside the components so that what OnDestroy writes can still be read once the recorder
// itself is gone.
std::vector<std::string> g_events;

class TestRecorder : public Component {
  public:
    // On an active object Awake and OnEnable run inside AddComponent, before a caller can set the
    // label, so those two events carry this default.
    std::string label = "r";
    void Awake() override { g_events.push_back(label + ".Awake"); }
    void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
    void Start() override { g_events.push_back(label + ".Start"); }
    void FixedUpdate() override { g_events.push_back(label + ".FixedUpdate"); }
    void Update() override { g_events.push_back(label + ".Update"); }
    void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};
ASH_REGISTER(TestRecorder, Component) {
    t.Field("label", &TestRecorder::label);
}

// Changes the tree from inside Update: switches another object off, spawns one, destroys one at once.
class TestMeddler : public Component {
  public:
    Ref<GameObject> victim, doomed;
    bool spawned = false;
    void Update() override {
        if (auto* v = victim.get()) v->SetActive(false);
        // The object is gone once this returns. The reference then reads null, so later frames
        // skip the line.
        if (auto* d = doomed.get()) Engine::Get().DestroyImmediate(d);
        if (!spawned) {
            spawned = true;
            auto* r = GameObject::Create("spawned")->AddComponent<TestRecorder>();
            r->label = "spawned";
        }
    }
};
ASH_REGISTER(TestMeddler, Component) {}

class TestLonely : public SingleInstance<TestLonely> {
  public:
    static constexpr const char* kTypeName = "TestLonely";
};
ASH_REGISTER(TestLonely, Component) {}

class LifecycleTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Events left over from an earlier test would otherwise show up in this one, as the list
        // is global.
        g_events.clear();
    }
    // The label is set after AddComponent. For an active object the first two events therefore
    // read "r.", while under an inactive parent waking comes later and already uses the given
    // label.
    TestRecorder* Make(const std::string& label, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(label, parent);
        auto* r = go->AddComponent<TestRecorder>();
        r->label = label;
        return r;
    }
};

TEST_F(LifecycleTest, FrameOrderFromCreationToDestruction) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<TestRecorder>();  // Awake and OnEnable run at once, with the default label
    r->label = "a";
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_events.clear();
    // 0.02 s is exactly one fixed step, so a single FixedUpdate appears between Start and Update.
    Step(1, 0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    g_events.clear();
    Destroy(go);
    EXPECT_TRUE(g_events.empty()) << "destruction waits for the end of the frame";
    Step(1, 0.001f);  // no fixed step in a millisecond
    // An object waiting to be destroyed still gets its Update and LateUpdate in that frame.
    // OnDisable and OnDestroy follow after them.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnActivationAndGetNoUpdates) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    Make("child", parent);
    EXPECT_TRUE(g_events.empty()) << "no Awake under an inactive parent";
    Step();
    EXPECT_TRUE(g_events.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    g_events.clear();
    Step(1, 0.001f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"child.Start", "child.Update", "child.LateUpdate"}));
    g_events.clear();
    // The child's OnDisable runs during this call, without a Step. Its own active flag stays true;
    // only its state in the hierarchy changes.
    parent->SetActive(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"child.OnDisable"}));
    EXPECT_FALSE(GameObject::Find("/p/child")->activeInHierarchy());
    EXPECT_TRUE(GameObject::Find("/p/child")->activeSelf());
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenEnabledAndFindsByPath) {
    auto* r = Make("x");
    r->SetEnabled(false);
    g_events.clear();
    Step(1, 0.001f);
    EXPECT_TRUE(g_events.empty());
    r->SetEnabled(true);
    // Start was held back while the component was disabled and runs in the first frame after
    // enabling. OnEnable comes from SetEnabled itself, so it is listed first.
    Step(1, 0.001f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"x.OnEnable", "x.Start", "x.Update", "x.LateUpdate"}));

    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    GameObject::Create("C", b);
    GameObject::Create("C2", b);
    EXPECT_EQ(GameObject::Find("/A/B/C")->Path(), "/A/B/C");
    // "#1" picks a child by its position counted from zero: B holds C and then C2, so the result
    // is C2. The leading slash can be left out.
    EXPECT_EQ(GameObject::Find("A/B/#1")->name, "C2");
    // A bare name also finds objects deep in the tree, not just roots.
    EXPECT_EQ(GameObject::Find("C2")->parent(), b);
    EXPECT_EQ(a->transform().Find("B/C")->gameObject().name, "C");
    EXPECT_EQ(GameObject::Find("/A/Nope"), nullptr);
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesSceneReplacement) {
    Make("keeper");
    Make("local");
    DontDestroyOnLoad(GameObject::Find("keeper"));
    g_events.clear();
    // The old scene is torn down within this call, with no Step needed. The keeper was moved out
    // beforehand, so it logs neither OnDisable nor OnDestroy.
    engine->ReplaceActiveScene(std::make_unique<Scene>("Next", 3));
    EXPECT_EQ(g_events, (std::vector<std::string>{"local.OnDisable", "local.OnDestroy"}));
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(FindObjectsOfType<TestRecorder>().size(), 1u);
    EXPECT_EQ(engine->activeScene().name(), "Next");
}

TEST_F(LifecycleTest, TreeChangesDuringUpdateAreSafe) {
    auto* m = GameObject::Create("meddler")->AddComponent<TestMeddler>();
    m->victim = &Make("victim")->gameObject();
    m->doomed = &Make("doomed")->gameObject();
    Step(1, 0.001f);  // Starts run; the meddler's first Update changes the tree
    // Events of the frame that made the changes are dropped, so the counts below describe only the
    // frame after it.
    g_events.clear();
    Step(1, 0.001f);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "victim.Update"), 0);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "doomed.Update"), 0);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "spawned.Start"), 1)
        << "an object made in Update starts next frame";
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "spawned.Update"), 1);
    EXPECT_EQ(GameObject::Find("doomed"), nullptr);
}

// Moves itself to the surviving scene while waking, as the game record does.
class TestSurvivor : public Component {
  public:
    void Awake() override { DontDestroyOnLoad(&gameObject()); }
};
ASH_REGISTER(TestSurvivor, Component) {}

TEST_F(LifecycleTest, ObjectsAfterOneThatLeavesTheSceneWhileWakingStillWake) {
    auto scene = std::make_unique<Scene>("Menu", 2);
    // Waking this object takes it out of the scene while the scene's objects are being woken. A
    // plain index walk would then skip "next", which would have moved into the freed place.
    scene->CreateObject("record")->AddComponent<TestSurvivor>();
    // The scene is not active yet, so adding the component does not wake it. The label is in place
    // by the time Awake runs, hence "next.Awake" and not "r.Awake".
    scene->CreateObject("next")->AddComponent<TestRecorder>()->label = "next";
    scene->CreateObject("last")->AddComponent<TestRecorder>()->label = "last";
    g_events.clear();
    engine->ReplaceActiveScene(std::move(scene));
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"next.Awake", "next.OnEnable", "last.Awake", "last.OnEnable"}));
    EXPECT_EQ(GameObject::Find("record")->scene(), &engine->persistentScene());
}

TEST_F(LifecycleTest, SingleInstanceRegistersNewestAndLogsWhenMissing) {
    // Has to come before any instance is created, since it checks the empty slot: a null result
    // and an error in the log.
    EXPECT_EQ(TestLonely::Instance(), nullptr);
    EXPECT_TRUE(Log::Contains("[TestLonely] Error!"));
    auto* first = GameObject::Create("l1")->AddComponent<TestLonely>();
    EXPECT_EQ(TestLonely::Instance(), first);
    auto* second = GameObject::Create("l2")->AddComponent<TestLonely>();
    EXPECT_EQ(TestLonely::Instance(), second);
    Destroy(&second->gameObject());
    // Destruction is deferred, so the slot is checked only after this frame has ended.
    Step();
    // The older one does not come back: the slot holds only the newest.
    EXPECT_EQ(TestLonely::InstanceOrNull(), nullptr);
    (void)first;
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndAreClamped) {
    auto* r = Make("f");
    (void)r;
    // A millisecond is too short for a fixed step; this frame only gets Start out of the way
    // before the counting begins.
    Step(1, 0.001f);
    g_events.clear();
    Step(1, 0.1f);  // five fixed steps of 0.02
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "f.FixedUpdate"), 5);
    g_events.clear();
    Time::SetTimeScale(0);
    // With time scale zero the fixed steps stop, but Update still runs once in each of the ten
    // frames.
    Step(10, 0.1f);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "f.FixedUpdate"), 0);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "f.Update"), 10);
    Time::SetTimeScale(1);
    g_events.clear();
    Step(1, 5.f);  // a long hitch is clamped, not replayed
    // Unclamped, five seconds would need 250 steps of 0.02. At most 17 are accepted, which is 0.34
    // s of fixed time.
    EXPECT_LE(std::count(g_events.begin(), g_events.end(), "f.FixedUpdate"), 17);
    // Real time ignores both the scale and the clamp. The sum of 6.101 s includes the ten frames
    // at scale zero and the full five-second hitch.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.001f + 0.1f + 1.f + 5.f, 1e-3);
}

}  // namespace
}  // namespace ash
