/*
 * Checks when a suspended component sequence resumes and what cancels it: scaled and real-time
 * waits, frame waits, nested tasks, deactivation and destruction. The tasks append to a log on
 * their component, so comparing that log shows how far they got. StartCoroutine runs a task up to
 * its first wait, and Step then moves the frames on. The fixture makes a fresh component for each
 * test.
 */
#include "platform/core/Coroutine.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "support/TestEngine.h"

#include <vector>

namespace ash {
namespace {

class TestSequencer : public Component {
  public:
    std::vector<std::string> log;
    Task Game(float s) {
        log.push_back("begin");
        co_await WaitForSeconds(s);
        log.push_back("game");
    }
    Task Real(float s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real");
    }
    Task Frames() {
        co_await NextFrame{};
        log.push_back("frame1");
        co_await NextFrame{};
        log.push_back("frame2");
    }
    Task Inner() {
        co_await WaitForSeconds(0.5f);
        log.push_back("inner");
    }
    Task Outer() {
        // The outer task stays suspended until the inner one has finished, so "inner" always comes
        // before "outer" in the log.
        co_await Inner();
        log.push_back("outer");
    }
    Task SelfStop() {
        log.push_back("before");
        // Cancels the very sequence that is executing. The wait that follows must then not resume,
        // or "never" would be logged.
        gameObject().SetActive(false);
        co_await NextFrame{};
        log.push_back("never");
    }
};
ASH_REGISTER(TestSequencer, Component) {}

class CoroutineTest : public test::EngineTest {
  protected:
    TestSequencer* seq = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        seq = GameObject::Create("s")->AddComponent<TestSequencer>();
    }
};

TEST_F(CoroutineTest, GameTimeWaitHoldsUnderTimeScaleZeroRealtimeDoesNot) {
    seq->StartCoroutine(seq->Game(1.f));
    seq->StartCoroutine(seq->Real(1.f));
    EXPECT_EQ(seq->log, (std::vector<std::string>{"begin"})) << "runs to its first wait at once";
    Time::SetTimeScale(0);
    // 120 frames of 1/60 make two real seconds, enough for the one-second real-time wait, while
    // scaled time does not move at all.
    Step(120, 1.f / 60.f);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"begin", "real"}));
    Time::SetTimeScale(1);
    // 59 frames come to about 0.983 s, just short of the wait. Two more give about 1.017 s, so
    // rounding cannot decide the result.
    Step(59, 1.f / 60.f);
    EXPECT_EQ(seq->log.size(), 2u);
    Step(2, 1.f / 60.f);
    EXPECT_EQ(seq->log.back(), "game");
}

TEST_F(CoroutineTest, NextFrameAndNestedSequences) {
    seq->StartCoroutine(seq->Frames());
    seq->StartCoroutine(seq->Outer());
    EXPECT_TRUE(seq->log.empty()) << "a frame wait never finishes in the frame it began";
    Step();
    EXPECT_EQ(seq->log, (std::vector<std::string>{"frame1"}));
    Step();
    EXPECT_EQ(seq->log, (std::vector<std::string>{"frame1", "frame2"}));
    Step(30, 1.f / 60.f);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"frame1", "frame2", "inner", "outer"}));
}

TEST_F(CoroutineTest, DeactivationAndDestructionCancel) {
    seq->StartCoroutine(seq->Game(0.1f));
    seq->gameObject().SetActive(false);
    seq->gameObject().SetActive(true);
    Step(30);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"begin"})) << "deactivating cancels the wait";

    // The handle stays usable after its component is destroyed, which is why running() can be
    // asked at the end.
    auto c = seq->StartCoroutine(seq->Game(0.1f));
    EXPECT_TRUE(c.running());
    Destroy(&seq->gameObject());
    Step(30);
    EXPECT_FALSE(c.running());
    // A zero count shows that the scheduler has dropped the cancelled wait, not merely left it
    // unresumed.
    EXPECT_EQ(engine->scheduler().waitingCount(), 0u);
}

TEST_F(CoroutineTest, SequenceThatDeactivatesItsOwnObjectStops) {
    seq->StartCoroutine(seq->SelfStop());
    Step(5);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"before"}));
    // Disabling only the component keeps sequences running, as before.
    seq->gameObject().SetActive(true);
    seq->log.clear();
    seq->StartCoroutine(seq->Game(0.05f));
    seq->SetEnabled(false);
    Step(10);
    EXPECT_EQ(seq->log, (std::vector<std::string>{"begin", "game"}));
}

TEST_F(CoroutineTest, InactiveObjectCannotStartASequence) {
    seq->gameObject().SetActive(false);
    auto c = seq->StartCoroutine(seq->Game(0.1f));
    // A refused start still returns a handle. The body is not entered either, since "begin" comes
    // before the first wait and is missing from the log.
    EXPECT_FALSE(c.running());
    EXPECT_TRUE(seq->log.empty());
}

}  // namespace
}  // namespace ash
