/*
 * Takes configured method calls from JSON text to execution, with a small registered component as
 * the thing being called. Parsing fills the list, a separate visiting pass turns target paths into
 * live objects, and Run then invokes the entries by name in order. The other tests go one level
 * lower, to a single call fed with an event value and to Registry::Invoke with text arguments.
 * What arrived is read back from the component's own fields.
 */
#include "platform/core/CallList.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "support/TestEngine.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {
namespace {

class TestLamp : public Component {
  public:
    float brightness = 0;
    int toggles = 0;
    std::string lastText;
    void Toggle() { ++toggles; }
    void SetBrightness(float b) { brightness = b; }
    void Say(std::string s) { lastText = std::move(s); }
    int Twice(int v) const { return v * 2; }
};
ASH_REGISTER(TestLamp, Component) {
    t.Field("brightness", &TestLamp::brightness);
    t.Method("Toggle", &TestLamp::Toggle);
    t.Method("SetBrightness", &TestLamp::SetBrightness);
    t.Method("Say", &TestLamp::Say);
    t.Method("Twice", &TestLamp::Twice);
}

using CallListTest = test::EngineTest;

TEST_F(CallListTest, RunsInOrderAndSkipsBadEntriesLoggingOnce) {
    GameObject* lampObj = GameObject::Create("TestLamp");
    auto* lamp = lampObj->AddComponent<TestLamp>();
    GameObject* owner = GameObject::Create("Trigger");
    CallList list;
    std::string err;
    // The two bad entries, an unknown path and an unknown method, sit before most of the good
    // ones, so the later effects prove that a failing entry does not end the run.
    nlohmann::json j = nlohmann::json::parse(R"([
        {"target": "/TestLamp", "component": "TestLamp", "method": "Toggle"},
        {"target": "/Gone", "component": "TestLamp", "method": "Toggle"},
        {"target": "/TestLamp", "component": "TestLamp", "method": "NoSuchThing"},
        {"target": "/TestLamp", "component": "TestLamp", "method": "SetBrightness", "float": 0.5},
        {"target": "/TestLamp", "component": "TestLamp", "method": "Say", "text": "hello"},
        {"target": "/TestLamp", "component": "GameObject", "method": "SetActive", "bool": false}
    ])");
    ASSERT_TRUE(FieldTraits<CallList>::FromJson(j, list, err)) << err;
    // Turns stored paths into objects by looking them up by name. It has to run after FromJson and
    // before Run, and the lamp must already exist by then.
    struct Resolver : RefVisitor {
        bool ResolvesPaths() const override { return true; }
        GameObject* ResolvePath(const std::string& p) override { return GameObject::Find(p); }
    } resolver;
    FieldTraits<CallList>::VisitRefs(list, resolver);
    int heard = 0;
    int id = list.AddListener([&] { ++heard; });
    list.Run(owner);
    // The last entry switched the lamp off in the first run, so reaching two toggles also shows
    // that calls still get through to an inactive object.
    list.Run(owner);
    EXPECT_EQ(lamp->toggles, 2);
    EXPECT_FLOAT_EQ(lamp->brightness, 0.5f);
    EXPECT_EQ(lamp->lastText, "hello");
    EXPECT_FALSE(lampObj->activeSelf());
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(Log::Count("[CallList] /Trigger"), 2u)
        << "each bad entry is reported once, with the owner's path";
    list.RemoveListener(id);
    list.Run(owner);
    EXPECT_EQ(heard, 2);
}

TEST_F(CallListTest, DynamicCallsTakeTheEventValueAndSurviveARoundTrip) {
    auto* lamp = GameObject::Create("TestLamp")->AddComponent<TestLamp>();
    CallList list;
    std::string err;
    auto j = nlohmann::json::parse(
        R"([{"target": "/TestLamp", "component": "TestLamp", "method": "SetBrightness", "float": 0.1, "dynamic": true}])");
    ASSERT_TRUE(FieldTraits<CallList>::FromJson(j, list, err)) << err;
    list.calls[0].target = &lamp->gameObject();
    // The event value 0.75 replaces the configured 0.1 because the entry is marked dynamic.
    Arg value = 0.75f;
    ASSERT_TRUE(RunConfiguredCall(list.calls[0], nullptr, &value));
    EXPECT_FLOAT_EQ(lamp->brightness, 0.75f);
    list.Run();  // no event value: the fixed argument
    EXPECT_FLOAT_EQ(lamp->brightness, 0.1f);
    EXPECT_EQ(FieldTraits<CallList>::ToJson(list)[0].value("dynamic", false), true);
    auto bad = nlohmann::json::parse(R"([{"method": "Toggle", "dynamic": 1}])");
    EXPECT_FALSE(FieldTraits<CallList>::FromJson(bad, list, err));
}

TEST_F(CallListTest, InvokeConvertsTextArgumentsAndReturnsResults) {
    auto* lamp = GameObject::Create("L")->AddComponent<TestLamp>();
    std::string result, error;
    // The text "21" is converted to the int parameter, doubled, and handed back as the text "42".
    Arg a = std::string("21");
    ASSERT_TRUE(Registry::Invoke(*lamp, "Twice", std::span<const Arg>(&a, 1), result, error)) << error;
    EXPECT_EQ(result, "42");
    Arg bad = std::string("x");
    EXPECT_FALSE(Registry::Invoke(*lamp, "Twice", std::span<const Arg>(&bad, 1), result, error));
    EXPECT_FALSE(Registry::Invoke(*lamp, "Twice", {}, result, error));
}

}  // namespace
}  // namespace ash
