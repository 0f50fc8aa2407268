// Clips, their events and tracks, queued clips and the controller's transitions.
#include "support/TestEngine.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/FieldTraitsJson.h"

#include <gmock/gmock.h>

namespace ash {

// Receives clip events and records them with the game time.
struct AnimTestSink : Component {
    float level = 0;
    // Defined further down, because it writes to a list that is declared only after this struct.
    void Note(const std::string& what);
    void Hit() { Note("Hit"); }
    void Begin() { Note("Begin"); }
    void End() { Note("End"); }
    void Phase(int p) { Note("Phase" + std::to_string(p)); }
    void StopIt();
};

// The strings here are what clip data refers to: an event's "function" is matched against the
// method names, and the track property "AnimTestSink.level" against the type and field name. A
// function missing from this table, such as "NobodyHasThis" below, finds no receiver.
ASH_REGISTER(AnimTestSink, Component) {
    t.Field("level", &AnimTestSink::level);
    t.Method("Hit", &AnimTestSink::Hit);
    t.Method("Begin", &AnimTestSink::Begin);
    t.Method("End", &AnimTestSink::End);
    t.Method("Phase", &AnimTestSink::Phase);
    t.Method("StopIt", &AnimTestSink::StopIt);
}

namespace test {
namespace {

// One list for the sinks of all objects, so a test with two animated objects sees their events in
// a single order. The fixture empties it before each test; a test with several phases empties it
// again itself.
std::vector<std::pair<std::string, float>> g_calls;
std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& c : g_calls) out.push_back(c.first);
    return out;
}

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a parse error
// the test therefore goes on with whatever the clip holds, and the message carries the parser's
// reason.
AnimationClip ParseClip(const char* json) {
    AnimationClip c;
    std::string err;
    EXPECT_TRUE(AnimationClip::FromJson(nlohmann::json::parse(json), c, err)) << err;
    return c;
}

class AnimationTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
        go = GameObject::Create("Door");
        sink = go->AddComponent<AnimTestSink>();
    }
    // Adds the component to the fixture's current `go`, so a test that replaces the object must
    // set `go` first. Automatic play is off unless asked for, which leaves the start of a clip to
    // the test.
    Animation* MakeAnimation(std::vector<AnimationClip> clips, bool autoPlay = false) {
        auto* a = go->AddComponent<Animation>();
        a->playAutomatically = autoPlay;
        a->clips = std::move(clips);
        return a;
    }
    GameObject* go = nullptr;
    AnimTestSink* sink = nullptr;
};

}  // namespace
}  // namespace test

// The time stored is the game time of the frame in which the event fires, not the event's place in
// the clip. Events handled in one frame therefore carry equal times.
void AnimTestSink::Note(const std::string& what) {
    test::g_calls.emplace_back(what, Time::time());
}
// Records itself before stopping, so the list shows the event that ended the clip. The object must
// carry an Animation, since the result of the lookup is used unchecked.
void AnimTestSink::StopIt() {
    Note("StopIt");
    GetComponent<Animation>()->Stop();
}

namespace test {
namespace {

TEST_F(AnimationTest, LoopEventsFireOncePerPassAtAnyFrameRate) {
    // The steps run from much finer than the gaps between events to coarser than the 0.25 s
    // between Begin and Hit, so one frame may have to deliver several events or cross the loop's
    // end.
    for (float dt : {1.f / 60, 1.f / 24, 0.1f, 0.3f}) {
        RestartEngine();
        g_calls.clear();
        // The object made in SetUp belongs to the engine before the restart. A new one takes its
        // place in `go`, which MakeAnimation uses.
        go = GameObject::Create("Saw");
        go->AddComponent<AnimTestSink>();
        auto* a = MakeAnimation({ParseClip(R"({"name": "Run", "length": 1, "wrapMode": "Loop", "events": [
            {"time": 0, "function": "Begin"}, {"time": 0.25, "function": "Hit"}, {"time": 1, "function": "End"}]})")});
        a->Play("Run");
        while (Time::time() < 2.5f) Step(1, dt);
        float T = Time::time();
        auto names = Names();
        auto count = [&](const char* n) { return std::count(names.begin(), names.end(), n); };
        // An event at `at` in a one-second loop is due at at, at + 1, at + 2 and so on up to T.
        // With steps of 0.3 the loop ends at T = 2.7: Begin is due floor(2.7) + 1 = 3 times, Hit
        // floor(2.45) + 1 = 3 times and End floor(1.7) + 1 = 2 times. This takes game time for
        // clip time, so the clip has to start at time 0, hence the restart for each step size.
        auto expected = [T](float at) { return static_cast<long>(std::floor(T - at)) + 1; };
        EXPECT_EQ(count("Begin"), expected(0)) << dt;
        EXPECT_EQ(count("Hit"), expected(0.25f)) << dt;
        EXPECT_EQ(count("End"), expected(1)) << dt;
        // Equal neighbours are allowed, since the End of one pass and the Begin of the next fall
        // on the same moment.
        for (size_t i = 1; i < g_calls.size(); ++i) EXPECT_LE(g_calls[i - 1].second, g_calls[i].second);
    }
}

TEST_F(AnimationTest, EventsKeepTheirOrderAndPassTheirArgument) {
    // The events stand out of time order on purpose, and two share the time 0.5. They must fire
    // sorted by time, with the two equal ones in the order of the data.
    auto* a = MakeAnimation({ParseClip(R"({"name": "Strike", "events": [
        {"time": 0.5, "function": "Phase", "int": 1}, {"time": 0.2, "function": "Phase", "int": 0},
        {"time": 0.5, "function": "Hit"}, {"time": 0.9, "function": "NobodyHasThis"}]})")});
    // Without a "length" the clip lasts until its last event, here 0.9 s.
    EXPECT_FLOAT_EQ(a->ClipLength("Strike"), 0.9f);
    a->Play("Strike");
    // The three frames end at about 0.33, 0.67 and 1.0 s. The first passes the event at 0.2, the
    // second both events at 0.5, and the third the one at 0.9 and the clip's end.
    Step(1, 1.f / 3);
    Step(1, 1.f / 3);
    Step(1, 1.f / 3);
    EXPECT_THAT(Names(), ::testing::ElementsAre("Phase0", "Phase1", "Hit"));
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(Log::Count("has no receiver"), 1u);
}

TEST_F(AnimationTest, AStoppedClipFiresNoFurtherEvents) {
    auto* a = MakeAnimation({ParseClip(R"({"name": "Open", "length": 2, "events": [
        {"time": 0.5, "function": "Hit"}, {"time": 1.5, "function": "End"}]})"),
                             ParseClip(R"({"name": "Halt", "length": 1, "events": [
        {"time": 0.5, "function": "StopIt"}, {"time": 0.5, "function": "Hit"}, {"time": 0.8, "function": "End"}]})")});
    a->Play("Open");
    // Stops at 0.6 s, after the event at 0.5 and before the one at 1.5. The three seconds stepped
    // afterwards would reach the second event if the clip were still running.
    Step(6, 0.1f);
    a->Stop();
    Step(30, 0.1f);
    EXPECT_THAT(Names(), ::testing::ElementsAre("Hit"));

    // In "Halt" the events StopIt and Hit are due at the same time and so in the same frame.
    // Stopping must take effect while that frame's events are being delivered, not only from the
    // next frame on.
    g_calls.clear();
    a->Play("Halt");  // stopped by its own event: the events after it stay silent
    Step(20, 0.1f);
    EXPECT_THAT(Names(), ::testing::ElementsAre("StopIt"));
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, QueuedClipsStartWhenTheCurrentOneEnds) {
    auto* a = MakeAnimation(
        {ParseClip(R"({"name": "Insert", "length": 0.5, "events": [{"time": 0.5, "function": "End"}]})"),
         ParseClip(R"({"name": "Open", "length": 1, "events": [{"time": 0, "function": "Begin"}]})")});
    // The return value says whether the clip is known: a missing name is refused, while waiting
    // behind another clip still counts as success.
    EXPECT_TRUE(a->PlayQueued("Insert"));  // nothing plays: at once
    EXPECT_TRUE(a->PlayQueued("Open"));
    EXPECT_FALSE(a->PlayQueued("Missing"));
    Step(1, 0.3f);
    EXPECT_EQ(a->currentClip(), "Insert");
    // This frame takes the total to 0.6 s. "Insert" ends at 0.5, and the remaining 0.1 s is played
    // from "Open", so a chain of clips loses no time at the joints.
    Step(1, 0.3f);
    EXPECT_EQ(a->currentClip(), "Open");
    EXPECT_NEAR(a->time(), 0.1f, 1e-4f) << "the rest of the frame went to the queued clip";
    EXPECT_THAT(Names(), ::testing::ElementsAre("End", "Begin"));
    // Exact comparison of floats is fine here, because both events were recorded with the same
    // frame's time.
    EXPECT_EQ(g_calls[0].second, g_calls[1].second);
}

TEST_F(AnimationTest, TracksDriveTransformsActivityAndFields) {
    GameObject* head = GameObject::Create("Head", go);
    GameObject* laser = GameObject::Create("Laser", head);
    // Paths are relative to the animated object, and a track without a path acts on that object
    // itself, which carries the sink. The track to "Nowhere" must not keep the others from
    // working.
    auto* a = MakeAnimation({ParseClip(R"({"name": "Sweep", "length": 1, "tracks": [
        {"path": "Head", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [2, 4, 0]]]},
        {"path": "Head/Laser", "property": "active", "keys": [[0, false], [0.5, true]]},
        {"property": "AnimTestSink.level", "keys": [[0, 10], [1, 20]]},
        {"path": "Head", "property": "material._DissolveAmount", "keys": [[0, 0], [1, 1]]},
        {"path": "Nowhere", "property": "localScale", "keys": [[0, [1, 1, 1]]]}]})")});
    auto* body = head->AddComponent<MeshRenderer>();
    a->Play("Sweep");
    // A quarter of the way, numbers are interpolated: x is 2 * 0.25 = 0.5 and level is 10 + 10 *
    // 0.25 = 12.5. The truth value is stepped instead: it keeps false until its key at 0.5, which
    // the next step passes at 0.55.
    Step(1, 0.25f);
    EXPECT_NEAR(head->transform().localPosition().x, 0.5f, 1e-4f);
    EXPECT_FALSE(laser->activeSelf());
    EXPECT_NEAR(sink->level, 12.5f, 1e-4f);
    EXPECT_NEAR(body->GetFloat("_DissolveAmount"), 0.25f, 1e-4f);
    Step(1, 0.3f);
    EXPECT_TRUE(laser->activeSelf());
    Step(10, 0.3f);  // played once: holds its last pose
    EXPECT_FALSE(a->isPlaying());
    EXPECT_NEAR(head->transform().localPosition().y, 4, 1e-4f);
    EXPECT_NEAR(sink->level, 20, 1e-4f);
    // The track without a target is reported once, although the clip ran over several frames.
    EXPECT_EQ(Log::Count("which is not there"), 1u);
}

TEST_F(AnimationTest, PausedGameStopsClipsUnlessTheyUseRealTime) {
    auto clip = ParseClip(R"({"name": "Fade", "length": 1, "events": [{"time": 0.5, "function": "Hit"}]})");
    auto* a = MakeAnimation({clip});
    GameObject* menu = GameObject::Create("Menu");
    menu->AddComponent<AnimTestSink>();
    auto* m = menu->AddComponent<Animation>();
    m->clips = {clip};
    m->useUnscaledTime = true;
    a->Play("Fade");
    m->Play("Fade");
    // With the scale at 0 game time stands still, so the clip on `go` stays at its start and
    // remains playing. The menu's clip runs on real time, and the 70 steps have to cover its full
    // second. The single recorded event is therefore the menu's.
    Time::SetTimeScale(0);
    Step(70);
    EXPECT_EQ(g_calls.size(), 1u);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FALSE(m->isPlaying());
    Time::SetTimeScale(1);
}

TEST_F(AnimationTest, ClipsPlayAutomaticallyWhenShownAndStopWhenHidden) {
    auto* a = MakeAnimation(
        {ParseClip(R"({"name": "Appear", "length": 1, "events": [{"time": 0, "function": "Begin"}]})")},
        true);
    a->clip = "Appear";
    // The clip was named after the component had been added, so the object is switched off and on
    // to pass through activation with everything in place.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("Appear"));
    Step();
    go->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_THAT(Names(), ::testing::ElementsAre("Begin"));
    EXPECT_FALSE(a->Play("Appear")) << "an inactive object plays nothing";
}

// Reads the controller through its field reader, the way a component field gets it from data. The
// result is a shared pointer, which lets several animators use one controller.
AnimatorControllerPtr ParseController(const char* json) {
    AnimatorControllerPtr c;
    std::string err;
    EXPECT_TRUE(FieldTraits<AnimatorControllerPtr>::FromJson(nlohmann::json::parse(json), c, err)) << err;
    return c;
}

// The state "Reload" holds a clip named "reload", so a lookup by state name and one by clip name
// can be told apart. Its second transition gives no "mode" and must still react to its trigger.
// Fire and Reload return to Idle by exit time alone, with no condition.
constexpr const char* kWeapon = R"({
    "parameters": [{"name": "Fire", "type": "Trigger"}, {"name": "Reload", "type": "Trigger"},
                   {"name": "ReloadSpeed", "type": "Float", "default": 1}, {"name": "Speed", "type": "Float"}],
    "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": {"length": 1, "wrapMode": "Loop"}},
               {"name": "Walk", "clip": {"length": 1, "wrapMode": "Loop"}},
               {"name": "Fire", "clip": {"length": 0.2, "events": [{"time": 0.1, "function": "Hit"}]}},
               {"name": "Reload", "speedParameter": "ReloadSpeed",
                "clip": {"name": "reload", "length": 1, "events": [{"time": 1, "function": "End"}]}}],
    "transitions": [{"from": "Any", "to": "Fire", "conditions": [{"parameter": "Fire", "mode": "If"}]},
                    {"from": "Any", "to": "Reload", "conditions": [{"parameter": "Reload"}]},
                    {"from": "Fire", "to": "Idle", "exitTime": 1},
                    {"from": "Reload", "to": "Idle", "exitTime": 1},
                    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
                    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]})";

TEST_F(AnimationTest, AnimatorFollowsTriggersConditionsAndExitTimes) {
    auto* an = go->AddComponent<Animator>();
    an->controller = ParseController(kWeapon);
    Step();
    EXPECT_EQ(an->currentStateName(), "Idle");
    an->SetTrigger("Fire");
    Step(1, 0.05f);
    EXPECT_EQ(an->currentStateName(), "Fire");
    // These 0.25 s outlast the 0.2 s clip, so its exit time is reached. Had the trigger stayed
    // set, the transition from "Any" would have entered Fire again and recorded a second Hit.
    Step(5, 0.05f);
    EXPECT_EQ(an->currentStateName(), "Idle") << "back after the clip's end";
    EXPECT_THAT(Names(), ::testing::ElementsAre("Hit")) << "the trigger was used up";

    an->SetFloat("Speed", 2);
    Step(1, 0.05f);
    EXPECT_EQ(an->currentStateName(), "Walk");
    an->SetFloat("Speed", 0);
    Step(1, 0.05f);
    EXPECT_EQ(an->currentStateName(), "Idle");

    g_calls.clear();
    an->SetFloat("ReloadSpeed", 2);
    an->SetTrigger("Reload");
    float start = Time::time();
    // At speed 2 the event at clip time 1 is due after 1 / 2 = 0.5 s. The loop gives up after 100
    // steps, one second, so a missing event fails the ASSERT below instead of hanging. The
    // tolerance of 0.011 allows for one step of 0.01 and rounding.
    for (int i = 0; i < 100 && g_calls.empty(); ++i) Step(1, 0.01f);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_NEAR(g_calls[0].second - start, 0.5f, 0.011f) << "twice as fast";
    // The length is the clip's own and does not change with the state's speed.
    EXPECT_FLOAT_EQ(an->ClipLength("reload"), 1);

    an->SetTrigger("Missing");
    EXPECT_EQ(Log::Count("parameter 'Missing' does not exist"), 1u);
}

TEST_F(AnimationTest, SwitchedOffAnimatorHoldsStillAndCopiesShareTheController) {
    auto* an = go->AddComponent<Animator>();
    an->controller = ParseController(kWeapon);
    an->SetTrigger("Fire");
    an->SetEnabled(false);
    Step(10, 0.05f);
    EXPECT_TRUE(g_calls.empty());
    // Copies the sink along with the animator, so both objects write to the same list. The copy is
    // made while the original is switched off with its trigger waiting. Of the two, one fires
    // afterwards, which gives the single Hit.
    GameObject* copy = Instantiate(*go);
    auto* c = copy->GetComponent<Animator>();
    EXPECT_EQ(c->controller.get(), an->controller.get());
    c->SetEnabled(true);
    an->SetEnabled(true);
    Step(10, 0.05f);
    EXPECT_EQ(Names().size(), 1u) << "the copy starts fresh; the original kept its trigger";
}

TEST_F(AnimationTest, BadClipDataNamesTheFault) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"tracks": [{"keys": [[0, 1]]}]})", "'property' is required"},
        {R"({"tracks": [{"property": "localScale", "keys": [[0, [1, 1]], [1, 2]]}]})",
         "same number of values"},
        {R"({"events": [{"time": "soon", "function": "Hit"}]})", "'time' must be a number"},
        {R"({"wrapMode": "Sometimes"})", "unknown value"},
    };
    // The error is matched by a part of its text, so its wording may grow around that part. In the
    // second case the keys hold two values and one value, which cannot be interpolated.
    for (auto& c : cases) {
        AnimationClip clip;
        std::string err;
        EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(c.json), clip, err)) << c.json;
        EXPECT_THAT(err, ::testing::HasSubstr(c.error)) << c.json;
    }
    AnimatorControllerPtr ctl;
    std::string err;
    EXPECT_FALSE(FieldTraits<AnimatorControllerPtr>::FromJson(
        nlohmann::json::parse(
            R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})"),
        ctl, err));
    EXPECT_THAT(err, ::testing::HasSubstr("no state 'B'"));
}

}  // namespace
}  // namespace test
}  // namespace ash
