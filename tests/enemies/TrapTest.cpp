/*
 * Spawns saws, timed traps, acid pools and columns from their templates and checks their timing by
 * sampling them after each frame. The usual path is to set fields after spawning, note the game
 * time, run the frames through RunWatching and turn changes between samples into times relative to
 * that start. The fixture's "_ENGINE_" object is what lets the traps run, and one test removes it
 * before spawning to show them idle. The last test leaves frames aside and takes a saw through a
 * level record and back.
 */
#include "HazardFixture.h"

#include "editor/LevelFile.h"
#include "enemies/Hazard.h"
#include "enemies/AcidTrap.h"
#include "enemies/BossColumns.h"
#include "enemies/HazardTags.h"
#include "enemies/SmallSawTrap.h"
#include "enemies/Trap1.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

class TrapTest : public HazardTest {};

TEST_F(TrapTest, TheSawRunsEveryTimerSecondsAfterTheLevelStartsWithItsRunningSoundDuringTheRun) {
    auto* saw = Spawn("SmallSawTrap")->GetComponent<SmallSawTrap>();
    auto* anim = saw->GetComponent<Animation>();
    AudioSource* running = saw->activeSawSound.get();
    ASSERT_NE(running, nullptr);
    float t0 = Time::time();
    bool soundWhileRunning = false, soundWhileResting = false;
    std::vector<float> starts;
    std::string last;
    // With a run due every 4 seconds, 12.5 seconds hold those at 4, 8 and 12, and the next at 16
    // falls outside.
    RunWatching(12.5f, [&](float t) {
        std::string now = anim->isPlaying() ? anim->currentClip() : "";
        // A start counts only when the previous frame had no clip playing, so one long run is not
        // counted twice.
        if (!now.empty() && last.empty()) starts.push_back(t - t0);
        last = now;
        (now.empty() ? soundWhileResting : soundWhileRunning) |= running->isPlaying();
    });
    ASSERT_EQ(starts.size(), 3u);
    for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i], 4.f * (i + 1), 0.05) << i;
    EXPECT_TRUE(soundWhileRunning);
    EXPECT_FALSE(soundWhileResting);
    EXPECT_EQ(saw->gameObject().FindChild("Blade")->tag, hazard::kSawTrap);
}

TEST_F(TrapTest, ADelayOfZeroOrLessIsHeldToTheShortestRhythm) {
    for (float delay : {0.f, -2.f}) {
        SCOPED_TRACE(delay);
        auto* saw = Spawn("SmallSawTrap")->GetComponent<SmallSawTrap>();
        saw->Timer = delay;
        auto* trap = Spawn("Trap1", {5, 0, 0})->GetComponent<Trap1>();
        trap->delayTimer = delay;
        GameObject* flames = trap->enabledGO.get();
        auto* anim = saw->GetComponent<Animation>();
        int sawRuns = 0, trapStarts = 0;
        float lastClipTime = 0;
        bool wasRunning = false;
        // The log keeps the lines of the earlier pass, so only the difference from this count is
        // judged.
        size_t warned = Log::Count("is too short");
        RunWatching(2, [&](float) {
            bool running = anim->isPlaying();
            // A clip restarted before its end never shows a frame at rest, so a playback time that
            // jumps backwards counts as a new run too.
            if (running && (!wasRunning || anim->time() < lastClipTime)) ++sawRuns;
            wasRunning = running;
            lastClipTime = anim->time();
            // Put the hazard out at once, so that every switching on shows.
            if (flames->activeSelf()) ++trapStarts;
            flames->SetActive(false);
        });
        // The most runs that fit in 2 seconds, plus one for a run right at the edge. An interval
        // of 0.5, for example, would give 4 + 1 = 5. The lower bounds of 2 show that the traps
        // still repeat.
        int most = static_cast<int>(2 / kMinTrapInterval) + 1;
        EXPECT_LE(sawRuns, most);
        EXPECT_GE(sawRuns, 2);
        EXPECT_LE(trapStarts, most);
        EXPECT_GE(trapStarts, 2);
        EXPECT_EQ(Log::Count("is too short") - warned, 2u) << "one line per trap";
        Destroy(&saw->gameObject());
        Destroy(&trap->gameObject());
        Step();
    }
}

TEST_F(TrapTest, ThePeriodicTrapSwitchesItsHazardOnEveryDelayAndTheHazardSwitchesItselfOff) {
    auto* trap = Spawn("Trap1")->GetComponent<Trap1>();
    trap->delayTimer = 3;
    GameObject* flames = trap->enabledGO.get();
    ASSERT_NE(flames, nullptr);
    EXPECT_EQ(flames->tag, hazard::kFireTrap);
    std::vector<float> on;
    bool was = false;
    float t0 = Time::time();
    RunWatching(7, [&](float t) {
        // Only the change from off to on is recorded, so a second entry needs a frame in between
        // with the flames out.
        if (flames->activeSelf() && !was) on.push_back(t - t0);
        was = flames->activeSelf();
    });
    ASSERT_EQ(on.size(), 2u);
    EXPECT_NEAR(on[0], 3, 0.05);
    // The tolerance is doubled because each period can end up to a frame late, and the second
    // burst carries both delays.
    EXPECT_NEAR(on[1], 6, 0.1);
    // Its own timer put the first burst out again before the second.
    EXPECT_TRUE(flames->activeSelf());
    trap->Refresh();
    EXPECT_FALSE(flames->activeSelf());
    // Refresh also winds the timer back to the full delay, so the next burst is 3 seconds away
    // again.
    EXPECT_FLOAT_EQ(trap->_timer, 3);
}

TEST_F(TrapTest, AnAcidPoolHurtsForThreeSecondsAndVanishesAtFour) {
    struct Case {
        float stepInAt;
        int entries;
    };
    // Stepping in at 1 or 2.9 seconds falls within the harmful three. At 3.5 the pool is still
    // there but must register no contact.
    for (Case c : {Case{1, 1}, Case{2.9f, 1}, Case{3.5f, 0}}) {
        SCOPED_TRACE(c.stepInAt);
        GameObject* pool = Spawn("AcidPool");
        EXPECT_EQ(pool->tag, hazard::kAcidTrap);
        GameObject* walker = Ball("Walker", {4, 0.5f, 0}, 0.3f, Layers::Player);
        auto* log = walker->AddComponent<ContactLog>();
        float t0 = Time::time();
        bool goneBy4 = false, thereAt39 = false;
        RunWatching(4.2f, [&](float t) {
            // Set again on each frame from then on, so the ball stays in the pool, and the single
            // expected entry also shows that staying does not count repeatedly.
            if (t - t0 >= c.stepInAt) walker->transform().SetPosition({0, 0.2f, 0});
            bool alive = GameObject::Find("AcidPool") != nullptr;
            // Keeps the last sample before 3.9 seconds, while the next line keeps the last from
            // 4.05 on. The gap leaves room for frame rounding around 4.
            if (t - t0 < 3.9f) thereAt39 = alive;
            if (t - t0 >= 4.05f) goneBy4 = !alive;
        });
        EXPECT_EQ(log->Count("enter:AcidPool"), c.entries);
        EXPECT_TRUE(thereAt39);
        EXPECT_TRUE(goneBy4);
        Destroy(walker);
        Step();
    }
}

TEST_F(TrapTest, AColumnWaitsItsDelayThenSinksToItsTargetAndStopsForGood) {
    GameObject* column = Spawn("BossColumn", {0, 3, 0});
    auto* c = column->GetComponent<BossColumns>();
    c->targetPosition = {0, 0, 0};
    Step();
    c->StartDisableColumn();
    float t0 = Time::time();
    float movedAt = -1, stoppedAt = -1, lastY = 3;
    RunWatching(2.5f, [&](float t) {
        float y = column->transform().localPosition().y;
        if (movedAt < 0 && y < 3) movedAt = t - t0;
        // The first frame whose height equals the previous one after movement began marks the
        // stop, so lastY must be updated after this check.
        if (movedAt >= 0 && stoppedAt < 0 && y == lastY) stoppedAt = t - t0;
        lastY = y;
    });
    EXPECT_NEAR(movedAt, 0.5, 0.05);
    // Half a second of waiting plus 3 units sunk in 1.5 seconds.
    EXPECT_NEAR(stoppedAt, 2.0, 0.05);
    EXPECT_LE(lastY, 0);
    // The column may pass its target by less than one frame of travel, which at a speed of 2 is
    // about 0.033.
    EXPECT_GT(lastY, -c->speed / 60.f - 1e-4f);
    EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(c->_process);
}

TEST_F(TrapTest, TrapsStayStillInASceneWithoutTheLevelEngine) {
    // Removed before anything is spawned, so the traps start up in a scene that already lacks it.
    Destroy(levelEngine);
    Step();
    auto* saw = Spawn("SmallSawTrap")->GetComponent<SmallSawTrap>();
    auto* trap = Spawn("Trap1", {5, 0, 0})->GetComponent<Trap1>();
    trap->delayTimer = 1;
    // Long enough for the saw's first run at 4 seconds and several periods of the trap at 1
    // second.
    RunWatching(5, [](float) {});
    EXPECT_FALSE(saw->GetComponent<Animation>()->isPlaying());
    EXPECT_FALSE(trap->enabledGO->activeSelf());
}

TEST_F(TrapTest, TheSawsDelayComesFromItsLevelRecord) {
    GameObject* container = GameObject::Create("_INTERACT");
    level::LevelRecord r{level::Container::Interact, "SmallSawTrap", {12, 0, 0}, {0, 0, 0}, {}};
    r.components.SetReal("delayTime", 2.5f);
    std::string err;
    GameObject* g = level::Rebuild(r, *container, err);
    ASSERT_NE(g, nullptr) << err;
    EXPECT_FLOAT_EQ(g->GetComponent<SmallSawTrap>()->Timer, 2.5f);
    // Compared with the output of the same formatter, so the check does not depend on how a real
    // is spelled.
    EXPECT_EQ(level::Capture(*g, level::Container::Interact).components.Text("delayTime"),
              level::FormatReal(2.5f));
}

}  // namespace
}  // namespace ash::test
