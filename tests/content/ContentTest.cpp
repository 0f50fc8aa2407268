/*
 * Checks that scene and template files turn into the right live objects, and that a faulty one
 * leaves the running scene alone. A small registered component with texts, references and a call
 * list is what the fixture files configure. Before each test the engine is restarted on the
 * fixture directory, because the asset path has to be set before the start. The tests then load
 * scenes at once or over several frames, find objects by path and read the component back, or look
 * for the fault in the error text and the log.
 */
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/CallList.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "support/TestEngine.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {
namespace {

class TestSwitch : public Component {
  public:
    std::string label;
    std::string type;  // a field named like the component-type key
    Ref<GameObject> bulb;
    Ref<TestSwitch> engine;
    CallList onPress;
    // Counts calls, which shows that a configured call reached this very copy and ran once.
    int presses = 0;
    void Press() { ++presses; }
};
ASH_REGISTER(TestSwitch, Component) {
    t.Field("label", &TestSwitch::label);
    t.Field("type", &TestSwitch::type);
    t.Field("bulb", &TestSwitch::bulb);
    t.Field("engine", &TestSwitch::engine);
    t.Field("onPress", &TestSwitch::onPress);
    t.Method("Press", &TestSwitch::Press);
}

class ContentTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        assetsDir = test::FixtureDir("content");
        RestartEngine();
    }
};

TEST_F(ContentTest, NestedTemplatesWithOverridesAndReferences) {
    std::string err;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Good", &err)) << err;
    GameObject* a = GameObject::Find("/Room/Lamp A");
    GameObject* b = GameObject::Find("/Room/Lamp B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetComponent<TestSwitch>()->label, "lamp");
    EXPECT_EQ(b->GetComponent<TestSwitch>()->label, "second")
        << "an override changes the nested template's field";
    // A second component here would mean that the override was added beside the nested one instead
    // of changing it.
    EXPECT_EQ(b->GetComponents<TestSwitch>().size(), 1u) << "overrides merge into the existing component";
    EXPECT_FALSE(b->FindChild("Bulb")->activeSelf());
    EXPECT_TRUE(a->FindChild("Bulb")->activeSelf());
    EXPECT_EQ(a->GetComponent<TestSwitch>()->bulb.get(), a->FindChild("Bulb"))
        << "each copy points at its own bulb";
    // References inside a template must be resolved anew for each copy. Otherwise both lamps would
    // switch the same bulb.
    EXPECT_EQ(b->GetComponent<TestSwitch>()->bulb.get(), b->FindChild("Bulb"));
    EXPECT_FLOAT_EQ(a->FindChild("Bulb")->transform().position().y, 2.f);
    EXPECT_EQ(a->FindChild("Bulb")->GetComponent<TestSwitch>()->type, "bulb-kind");
    auto* panel = GameObject::Find("/Room/Panel")->GetComponent<TestSwitch>();
    EXPECT_EQ(panel->engine.get(), GameObject::Find("/_ENGINE_")->GetComponent<TestSwitch>());
    // The panel's call list targets an object in another part of the scene, so its count proves
    // that the target was resolved too.
    panel->onPress.Run(panel);
    EXPECT_EQ(a->GetComponent<TestSwitch>()->presses, 1);
    EXPECT_EQ(engine->activeScene().name(), "Good");
    EXPECT_EQ(engine->activeScene().buildIndex(), 0);

    GameObject* lamp = Content::Instantiate("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetComponent<TestSwitch>()->bulb.get(), lamp->FindChild("Bulb"));
}

TEST_F(ContentTest, AsyncLoadWaitsAtNinetyPercentUntilAllowed) {
    // One item per batch spreads the load over many frames, so the progress can be watched rising.
    SceneManager::SetBatchSize(1);
    auto op = SceneManager::LoadSceneAsync("Good");
    op->allowSceneActivation = false;
    float last = -1;
    // Twenty frames are more than the small scene needs. The load must then wait at 0.9 with
    // nothing added.
    for (int i = 0; i < 20; ++i) {
        Step();
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("/Room"), nullptr) << "nothing joins the running scene before activation";
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(GameObject::Find("/Room"), nullptr);
    // The batch size is static, so it is set back for the tests that follow.
    SceneManager::SetBatchSize(64);
}

TEST_F(ContentTest, LoadErrorsNameTheFileAndLeaveTheRunningScene) {
    std::string err;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Good", &err));
    struct Case {
        std::string scene, expect;
    };
    for (const auto& c : {Case{"Broken", "Broken.json"}, Case{"Dangling", "/NotThere"},
                          Case{"Missing", "no such scene file"}, Case{"../Good", "not a scene name"}}) {
        EXPECT_FALSE(SceneManager::LoadSceneNow(c.scene, &err)) << c.scene;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.scene << ": " << err;
        // The lamp from the first load must survive the failed ones, so a scene may replace the
        // running one only after it has been read and resolved in full.
        EXPECT_NE(GameObject::Find("/Room/Lamp A"), nullptr) << "the running scene is untouched";
    }
    struct TCase {
        std::string name, expect;
    };
    for (const auto& c : {TCase{"Loop", "contains itself"}, TCase{"BadField", "no field 'voltage'"},
                          TCase{"Dangling", "'./Nowhere'"}, TCase{"Nope", "no such template"}}) {
        // Empties the log so that a match comes from this template and not from the one before.
        Log::ClearMemory();
        EXPECT_EQ(Content::Template(c.name), nullptr) << c.name;
        EXPECT_TRUE(Log::Contains(c.expect)) << c.name;
    }
}

}  // namespace
}  // namespace ash
