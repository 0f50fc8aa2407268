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
    nlohmann::json j = nlohmann::json::parse(R"([
        {"target": "/TestLamp", "component": "TestLamp", "method": "Toggle"},
        {"target": "/Gone", "component": "TestLamp", "method": "Toggle"},
        {"target": "/TestLamp", "component": "TestLamp", "method": "NoSuchThing"},
        {"target": "/TestLamp", "component": "TestLamp", "method": "SetBrightness", "float": 0.5},
        {"target": "/TestLamp", "component": "TestLamp", "method": "Say", "text": "hello"},
        {"target": "/TestLamp", "component": "GameObject", "method": "SetActive", "bool": false}
    ])");
    ASSERT_TRUE(FieldTraits<CallList>::FromJson(j, list, err)) << err;
    struct Resolver : RefVisitor {
        bool ResolvesPaths() const override { return true; }
        GameObject* ResolvePath(const std::string& p) override { return GameObject::Find(p); }
    } resolver;
    FieldTraits<CallList>::VisitRefs(list, resolver);
    int heard = 0;
    int id = list.AddListener([&] { ++heard; });
    list.Run(owner);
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
    Arg a = std::string("21");
    ASSERT_TRUE(Registry::Invoke(*lamp, "Twice", std::span<const Arg>(&a, 1), result, error)) << error;
    EXPECT_EQ(result, "42");
    Arg bad = std::string("x");
    EXPECT_FALSE(Registry::Invoke(*lamp, "Twice", std::span<const Arg>(&bad, 1), result, error));
    EXPECT_FALSE(Registry::Invoke(*lamp, "Twice", {}, result, error));
}

// Edits its own call list from inside a call, as a trigger that clears itself does.
class CallListSelfEditor : public Component {
  public:
    CallList list;
    int counted = 0;
    void Count() { ++counted; }
    void ClearList() { list.calls.clear(); }
    void Grow() {
        for (int i = 0; i < 64; ++i) list.Add(gameObjectPtr(), "CallListSelfEditor", "Count");
    }
};

}  // namespace

ASH_REGISTER(CallListSelfEditor, Component) {
    t.Method("Count", &CallListSelfEditor::Count);
    t.Method("ClearList", &CallListSelfEditor::ClearList);
    t.Method("Grow", &CallListSelfEditor::Grow);
}

namespace {

TEST_F(CallListTest, ACallMayEditTheListItRunsFrom) {
    auto* ed = GameObject::Create("Editor")->AddComponent<CallListSelfEditor>();
    GameObject* g = &ed->gameObject();
    for (const char* first : {"ClearList", "Grow"}) {
        ed->counted = 0;
        ed->list.calls.clear();
        ed->list.Add(g, "CallListSelfEditor", first);
        ed->list.Add(g, "CallListSelfEditor", "Count");
        ed->list.Add(g, "CallListSelfEditor", "Count");
        ed->list.Run(ed);
        EXPECT_EQ(ed->counted, 2) << first << ": the run finishes the calls it started with";
        ed->counted = 0;
        ed->list.Run(ed);
        EXPECT_EQ(ed->counted, std::string(first) == "ClearList" ? 0 : 2 + 64)
            << first << ": the edit counts next time";
    }
}

TEST_F(CallListTest, ListenersRemovedDuringARunAreSkippedAndCopiesStartWithoutListeners) {
    CallList list;
    std::vector<std::string> heard;
    int second = 0;
    list.AddListener([&] {
        heard.push_back("first");
        list.RemoveListener(second);
        list.AddListener([&] { heard.push_back("late"); });
    });
    second = list.AddListener([&] { heard.push_back("second"); });
    list.Run();
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    list.Add(nullptr, "X", "Y");
    CallList copy = list;
    EXPECT_EQ(copy.calls.size(), 1u);
    EXPECT_EQ(copy.listenerCount(), 0u) << "listeners belong to the list they were added to";
    EXPECT_EQ(list.listenerCount(), 2u);
    std::vector<CallList> lists(1);
    lists[0].AddListener([] {});
    lists.resize(64);  // moves, as a component's lists do when their owner's storage grows
    EXPECT_EQ(lists[0].listenerCount(), 1u) << "a moved list keeps its listeners";

    Signal<int> changed;
    int sum = 0;
    {
        Connection c = changed.Connect([&](int v) { sum += v; });
        changed.Emit(2);
    }
    changed.Emit(5);
    EXPECT_EQ(sum, 2) << "a dropped connection hears nothing more";
    Connection kept = changed.Connect([&](int v) { sum += v; });
    Signal<int> moved = std::move(changed);
    moved.Emit(3);
    kept.Disconnect();
    moved.Emit(100);
    EXPECT_EQ(sum, 5) << "a connection follows its signal when the signal moves";
}

}  // namespace
}  // namespace ash
