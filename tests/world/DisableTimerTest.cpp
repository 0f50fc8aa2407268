/*
 * Checks when a DisableTimer switches off or destroys its object, and which waits stopCorout can
 * cancel. Make hands out a configured timer, Step advances the engine at 60 frames per second, and
 * the tests then look at the object's state and at the event counter that the timers of one test
 * share.
 */
#include "platform/core/CallList.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "support/TestEngine.h"
#include "world/DisableTimer.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

class DisableTimerTest : public EngineTest {
  protected:
    // A timer on an object created switched off, set up, then switched on.
    DisableTimer* Make(DisableTimer::Action action, bool startOnEnable, float time) {
        GameObject* go = GameObject::Create("Fx");
        // The object must be inactive while the fields are set: the wait can start on enabling,
        // and it has to see the final action and time.
        go->SetActive(false);
        auto* t = go->AddComponent<DisableTimer>();
        t->action = action;
        t->startOnEnable = startOnEnable;
        t->time = time;
        t->eventAfterDisable.AddListener([this] { ++events; });
        go->SetActive(true);
        return t;
    }
    int events = 0;
};

TEST_F(DisableTimerTest, TheWaitEndsInItsActionAfterItsTimeAndRunsItsCallsFirst) {
    using A = DisableTimer::Action;
    struct Case {
        A action;
        bool startOnEnable;
        bool startByHand;
        bool ends;
    };
    for (Case c : {Case{A::disable, true, false, true}, Case{A::destroy, true, false, true},
                   Case{A::destroy, false, false, false}, Case{A::destroy, false, true, true}}) {
        // Packs the case into one number for the failure message: an action of value 1, started on
        // enable and not by hand, prints as 110.
        SCOPED_TRACE(static_cast<int>(c.action) * 100 + c.startOnEnable * 10 + c.startByHand);
        events = 0;
        DisableTimer* t = Make(c.action, c.startOnEnable, 2);
        GameObject* go = &t->gameObject();
        // The Ref turns false once the object is destroyed. The raw pointer gives no such sign, so
        // it is used only after the Ref has been tested.
        Ref<GameObject> ref = go;
        if (c.startByHand) t->startCorout();
        Step(114);  // 1.9 s
        EXPECT_TRUE(ref && go->activeSelf());
        EXPECT_EQ(events, 0);
        // 114 + 12 frames make 2.1 s, just past the two-second wait.
        Step(12);
        EXPECT_EQ(events, c.ends ? 1 : 0);
        if (!c.ends)
            EXPECT_TRUE(ref && go->activeSelf());
        else if (c.action == A::disable)
            EXPECT_TRUE(ref && !go->activeSelf());
        else
            EXPECT_FALSE(ref) << "destroyed";
        // The disabled and the never-started objects still exist and are removed before the next
        // case.
        if (ref) Destroy(go);
        Step();
    }
}

TEST_F(DisableTimerTest, StopCoroutCancelsOnlyTheRememberedWait) {
    DisableTimer* remembered = Make(DisableTimer::Action::disable, true, 1);
    remembered->stopCorout();
    DisableTimer* unremembered = Make(DisableTimer::Action::disable, false, 1);
    unremembered->StartTimer();
    unremembered->stopCorout();
    // Starting the remembered wait again replaces it: only the latest one counts.
    DisableTimer* restarted = Make(DisableTimer::Action::disable, true, 1);
    Step(30);
    restarted->startCorout();
    // 30 + 42 frames are 72. If the first one-second wait still counted, the object would already
    // be off.
    Step(42);  // 1.2 s after the first start, 0.7 s after the second
    EXPECT_TRUE(remembered->gameObject().activeSelf());
    EXPECT_FALSE(unremembered->gameObject().activeSelf());
    EXPECT_TRUE(restarted->gameObject().activeSelf());
    Step(24);
    EXPECT_FALSE(restarted->gameObject().activeSelf());
    // One event comes from the unremembered wait and one from the restarted one. Neither the
    // cancelled wait nor the replaced one adds any.
    EXPECT_EQ(events, 2);
}

}  // namespace
}  // namespace ash::test
