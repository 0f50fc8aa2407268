/*
 * Puts a probe phase among the real load phases and reads from its log how loads treat their jobs:
 * stepping, cancelling and activating. A scene gets a ProbeJob when its JSON has a "probe" entry,
 * which also sets how long the job runs and how it fails. The jobs write to the shared g_events
 * list, so SetUp and the looped tests clear it before they count. Scenes, levels and templates are
 * small files written to a temporary assets folder, and the engine is restarted after the switch
 * to it.
 */
#include "flow/LevelLoader.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace ash {
namespace {

// What the probe jobs did, in order: "Slow step", "Slow cancel", "Quick activate", ...
std::vector<std::string> g_events;

// Compares whole entries, so both the scene's tag and the action have to match. Events from
// another scene's job in the same list are not counted.
int Count(const std::string& event) {
    return static_cast<int>(std::count(g_events.begin(), g_events.end(), event));
}

// {"probe": {"frames": N, "throw": "why", "error": "why"}}: a phase job that takes N frames, or throws or
// fails on its last one.
class ProbeJob : public LoadJob {
  public:
    // Reading the settings with at() throws when the key is missing, so the phase checks for it
    // before building the job. The tag and settings are copies, which lets Cancel write its entry
    // without touching the scene.
    explicit ProbeJob(SceneBuild& b) : scene_(&b.scene), tag_(b.scene.name()), config_(b.data.at("probe")) {}
    // Returns true once the job has ended, and that includes ending with b.error set. With 4
    // frames the first three calls return false and report 0.25, 0.5 and 0.75, and the fourth ends
    // the job.
    bool Step(SceneBuild& b) override {
        EXPECT_EQ(&b.scene, scene_) << tag_ << ": a job sees only its own load's scene";
        EXPECT_FALSE(cancelled_) << tag_ << ": a cancelled job is never stepped";
        g_events.push_back(tag_ + " step");
        const int frames = config_.value("frames", 1);
        // A count of 1, the default, ends the job on its first call without reporting progress.
        if (++steps_ < frames) {
            b.progress = float(steps_) / float(frames);
            return false;
        }
        // Reached on the last frame, so a job of 2 frames takes one good step before it throws. If
        // both settings are present, the throw wins and b.error stays unset.
        if (config_.contains("throw")) throw std::runtime_error(config_["throw"].get<std::string>());
        if (config_.contains("error")) b.error = b.file + ": " + config_["error"].get<std::string>();
        return true;
    }
    // Sets the flag that Step checks, so a step after cancelling shows up as a test failure.
    void Cancel() override {
        cancelled_ = true;
        g_events.push_back(tag_ + " cancel");
    }
    void Activate() override { g_events.push_back(tag_ + " activate"); }

  private:
    // Kept for comparing addresses and never dereferenced.
    const Scene* scene_;
    std::string tag_;
    nlohmann::json config_;
    int steps_ = 0;
    bool cancelled_ = false;
};

// Between the level records (100) and navigation baking (200).
[[maybe_unused]] const bool kProbePhase =
    (SceneManager::AddLoadPhase("probe", 150,
                                [](SceneBuild& b) -> std::unique_ptr<LoadJob> {
                                    // Null means that this phase has no work for the scene. The
                                    // phase is registered once for the whole test program, so
                                    // scenes without a probe pass through here too.
                                    if (!b.data.contains("probe")) return nullptr;
                                    return std::make_unique<ProbeJob>(b);
                                }),
     true);

class LoadJobTest : public test::EngineTest {
  protected:
    // The base set-up comes first because it provides the engine. The restart comes last, when the
    // files are written and assetsDir points at them.
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
        assets = test::MakeTempDir("ashvale-loadjob-assets");
        for (const char* d : {"/scenes", "/levels", "/templates"}) files::CreateDirectories(assets + d);
        Write("scenes/build.json", R"({"scenes": ["Quick"]})");
        // Each of these scenes holds one object named after itself, so looking that object up
        // tells which scene is running. A hundred frames leave plenty of room to interrupt Slow.
        Write("scenes/Slow.json", R"({"probe": {"frames": 100}, "objects": [{"name": "Slow"}]})");
        Write("scenes/Four.json", R"({"probe": {"frames": 4}, "objects": [{"name": "Four"}]})");
        Write("scenes/Quick.json", R"({"probe": {"frames": 1}, "objects": [{"name": "Quick"}]})");
        Write("templates/Crate.json", R"({"name": "Crate"})");
        Write("templates/Barrel.json", R"({"name": "Barrel"})");
        assetsDir = assets;
        RestartEngine();
    }
    void TearDown() override {
        // The engine is shut down before the folder it reads from is deleted.
        EngineTest::TearDown();
        std::filesystem::remove_all(assets);
    }
    void Write(const std::string& relative, const std::string& text) {
        // A failed assertion here leaves this helper but not the test that called it; the test
        // goes on with the failure recorded.
        ASSERT_TRUE(files::WriteAtomic(assets + "/" + relative, text)) << relative;
    }
    // A level file of `count` copies of one item template.
    void WriteLevel(const std::string& name, const std::string& item, int count) {
        std::string xml = R"(<Level><Technical Version="1" CameraPos="0|0|0" CameraRot="0|0|0"/>)";
        for (int i = 0; i < count; ++i)
            xml += "<ItemObject ObjName=\"" + item + "\" posX=\"" + std::to_string(i) +
                   R"(" posY="0" posZ="0" rotX="0" rotY="0" rotZ="0"/>)";
        Write("levels/" + name + ".dl", xml + "</Level>");
        Write("scenes/" + name + ".json", R"({"level": "levels/)" + name + R"(.dl"})");
    }
    // Gives up quietly after the given number of frames, so callers have to check isDone()
    // themselves.
    void RunUntilDone(const std::shared_ptr<AsyncOperation>& op, int frames = 300) {
        for (int i = 0; i < frames && !op->isDone(); ++i) Step();
    }
    std::string assets;
};

TEST_F(LoadJobTest, JobsRunTheirFramesThenWaitForActivation) {
    auto op = SceneManager::LoadSceneAsync("Four");
    // Holds the finished load back, so that the state between loaded and activated can be
    // examined.
    op->allowSceneActivation = false;
    float last = 0;
    // Twelve frames are well over the probe's four, so the load has time to reach its waiting
    // point and stay there.
    for (int i = 0; i < 12; ++i) {
        Step();
        EXPECT_GE(op->progress(), last);
        EXPECT_LE(op->progress(), 0.9f);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(Count("Four step"), 4);
    EXPECT_EQ(Count("Four activate"), 0);
    // Before activation the new scene's objects must not be visible to lookups in the running one.
    EXPECT_EQ(GameObject::Find("/Four"), nullptr);

    op->allowSceneActivation = true;
    Step();
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(Count("Four activate"), 1);
    EXPECT_EQ(Count("Four cancel"), 0);
    EXPECT_NE(GameObject::Find("/Four"), nullptr);
}

TEST_F(LoadJobTest, AnAbandonedLoadCancelsItsJobs) {
    struct Case {
        const char* how;
        std::function<void()> abandon;
        // False where no engine is left after the load is abandoned, so there is nothing to step
        // and no scene to look at.
        bool quickRuns;
    } cases[] = {
        {"another load", [] { SceneManager::LoadSceneAsync("Quick"); }, true},
        {"a load at once", [] { EXPECT_TRUE(SceneManager::LoadSceneNow("Quick")); }, true},
        {"the engine stops", [this] { engine.reset(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        RestartEngine();
        // Cleared after the restart, so that anything the previous case's engine logged while
        // stopping is not counted.
        g_events.clear();
        // The operation is held here through the whole case, so its result can still be read after
        // the engine has gone.
        auto slow = SceneManager::LoadSceneAsync("Slow");
        // Stops as soon as three of the hundred steps are logged, which leaves the job in the
        // middle of its work.
        for (int i = 0; i < 20 && Count("Slow step") < 3; ++i) Step();
        ASSERT_EQ(Count("Slow step"), 3);
        c.abandon();
        // No frame runs between abandoning the load and these checks, so the cancel and the failed
        // state have to come about within the call itself.
        EXPECT_EQ(Count("Slow cancel"), 1);
        EXPECT_TRUE(slow->isDone());
        EXPECT_TRUE(slow->failed());
        EXPECT_NE(slow->error().find("abandoned"), std::string::npos) << slow->error();
        if (!c.quickRuns) continue;
        // Time for Quick to become active where it loads over frames, and for any leftover of Slow
        // to give itself away.
        Step(12);
        EXPECT_EQ(Count("Slow step"), 3) << "nothing of the abandoned load runs on";
        EXPECT_EQ(Count("Slow activate"), 0);
        EXPECT_EQ(Count("Quick activate"), 1);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Quick");
        EXPECT_EQ(GameObject::Find("/Slow"), nullptr);
    }
}

TEST_F(LoadJobTest, AFailingPhaseLeavesTheRunningSceneRunning) {
    Write("scenes/Throws.json", R"({"probe": {"frames": 2, "throw": "a value out of range"}})");
    Write("scenes/Fails.json", R"({"probe": {"frames": 1, "error": "a bad record"}})");
    // The probe finishes; the navigation phase after it rejects the settings.
    Write("scenes/Later.json", R"({"probe": {"frames": 1}, "navigation": {"agentRadius": -1}})");
    // The template contains itself, so it can never be fully expanded.
    Write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    Write("scenes/BadShell.json", R"({"probe": {"frames": 1}, "shell": "Loop"})");
    // The string "yes" stands where a boolean belongs, and the expected error names that key.
    Write("scenes/BadCall.json", R"({"probe": {"frames": 1}, "objects": [{"name": "B", "components": [
        {"type": "Button", "onClick": [{"method": "Press", "bool": "yes"}]}]}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Quick"));
    GameObject* running = GameObject::Find("/Quick");
    ASSERT_NE(running, nullptr);
    struct Case {
        const char* scene;
        const char* fault;
        // Tells whether the load got far enough to create the probe job. The last two rows fail
        // before that.
        bool probeRan;
    } cases[] = {
        {"Throws", "a value out of range", true},
        {"Fails", "a bad record", true},
        {"Later", "agentRadius", true},
        {"BadShell", "no shell template", false},
        {"BadCall", "bool", false},
    };
    // Both ways of loading have to end in the same error, the same events and the same running
    // scene.
    for (bool async : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.scene) + (async ? " (over frames)" : " (at once)"));
            g_events.clear();
            // The second round expects the same fault texts as the first, so an old log entry
            // could otherwise satisfy the check.
            Log::ClearMemory();
            std::string err;
            if (async) {
                auto op = SceneManager::LoadSceneAsync(c.scene);
                RunUntilDone(op);
                ASSERT_TRUE(op->isDone());
                EXPECT_TRUE(op->failed());
                err = op->error();
            } else {
                EXPECT_FALSE(SceneManager::LoadSceneNow(c.scene, &err));
            }
            // The thrown text holds no file name, so the loading code that catches it has to add
            // the scene's file.
            EXPECT_NE(err.find(std::string(c.scene) + ".json"), std::string::npos) << err;
            EXPECT_NE(err.find(c.fault), std::string::npos) << err;
            EXPECT_TRUE(Log::Contains(c.fault));
            // A job that was created is cancelled once, whether it threw, set an error or had
            // already finished when a later phase failed.
            EXPECT_EQ(Count(std::string(c.scene) + " cancel"), c.probeRan ? 1 : 0);
            EXPECT_EQ(Count(std::string(c.scene) + " activate"), 0);
            // Compares pointers, so a Quick scene that had been loaded again would not pass.
            EXPECT_EQ(GameObject::Find("/Quick"), running) << "the running scene is untouched";
            Step(2);
            EXPECT_EQ(SceneManager::GetActiveScene().name(), "Quick");
        }
    }
}

TEST_F(LoadJobTest, TwoLevelLoadsInARowNeverMixTheirRecords) {
    // More crates than one frame rebuilds, so the first load is abandoned halfway through its records.
    WriteLevel("Crates", "Crate", LevelLoader::kRecordsPerFrame * 3);
    WriteLevel("Barrels", "Barrel", 3);
    RestartEngine();
    // After Barrels, a stray crate would show by its name. After Crates the names are all alike,
    // so records left from the first load can show only in the count.
    for (const char* second : {"Barrels", "Crates"}) {
        SCOPED_TRACE(second);
        auto first = SceneManager::LoadSceneAsync("Crates");
        // The level phase is the second of four: past its first batch, before its last.
        for (int i = 0; i < 20 && first->progress() < 0.61f; ++i) Step();
        // These two bounds confirm that the first load really was interrupted partway; without
        // them the test could pass without ever testing a mix.
        ASSERT_GT(first->progress(), 0.61f);
        ASSERT_LT(first->progress(), 0.7f);
        auto op = SceneManager::LoadSceneAsync(second);
        RunUntilDone(op);
        ASSERT_TRUE(op->isDone());
        ASSERT_FALSE(op->failed()) << op->error();
        EXPECT_TRUE(first->failed());
        GameObject* items = GameObject::Find("/_ITEM");
        ASSERT_NE(items, nullptr);
        const size_t expect = std::string(second) == "Barrels" ? 3 : LevelLoader::kRecordsPerFrame * 3;
        EXPECT_EQ(items->children().size(), expect);
        for (const auto& child : items->children()) {
            EXPECT_EQ(child->name, std::string(second) == "Barrels" ? "Barrel" : "Crate");
        }
    }
}

// Cached templates belong to the engine that read them: the next one reads the files again.
TEST_F(LoadJobTest, TheNextEngineReadsTemplatesAfresh) {
    Write("scenes/Shelf.json", R"({"objects": [{"template": "Crate"}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Shelf"));
    EXPECT_NE(GameObject::Find("/Crate"), nullptr);
    // The file keeps its path but now makes an object called Box, so the object's name tells which
    // reading of the file was used.
    Write("templates/Crate.json", R"({"name": "Box"})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Shelf"));
    EXPECT_NE(GameObject::Find("/Crate"), nullptr) << "one engine keeps what it read";
    RestartEngine();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Shelf"));
    EXPECT_NE(GameObject::Find("/Box"), nullptr);
}

}  // namespace
}  // namespace ash
