/*
 * Bakes navigation meshes from box colliders and checks the paths, agents and queries that run on
 * them. Most tests follow one order: build the blocks, bake, create an agent, step once so that it
 * joins the mesh, then set a destination and step until it comes to rest. The scene tests write
 * JSON levels to a temporary folder and let the loader do the baking, to see which load's mesh
 * ends up in use. The settings test at the end parses JSON without an engine.
 */
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace ash::test {
namespace {

// `pos` is the centre of the box and `size` its full extent, so a block of height 2 placed at y =
// 1 stands on the floor.
GameObject* Block(const std::string& name, const Vec3& pos, const Vec3& size, int layer = Layers::Wall) {
    GameObject* g = GameObject::Create(name);
    g->layer = layer;
    g->transform().SetPosition(pos);
    g->AddComponent<BoxCollider>()->size = size;
    return g;
}

class NavigationTest : public EngineTest {
  protected:
    // The top surface lies at y = 0 and reaches 10 units from the origin along x and z. With an
    // agent radius of 0.4 the walkable part ends at about 9.6.
    void Floor() { Block("Floor", {0, -0.5f, 0}, {20, 1, 20}, Layers::Floor); }
    // Radius and height equal those given to the agents in Agent(), so the margin baked around
    // obstacles fits the body that walks there.
    NavMeshBuildSettings Settings() {
        NavMeshBuildSettings s;
        s.agentRadius = 0.4f;
        s.agentHeight = 1.8f;
        return s;
    }
    NavMeshAgent* Agent(const Vec3& at) {
        GameObject* g = GameObject::Create("Enemy");
        g->transform().SetPosition(at);
        auto* a = g->AddComponent<NavMeshAgent>();
        a->radius = 0.4f;
        a->height = 1.8f;
        return a;
    }
    // Runs until the agent stands still at its goal, or `seconds` pass.
    void WalkUntilArrived(NavMeshAgent* a, float seconds) {
        // Sixty steps make one second. An agent that has just been given a goal is still at rest,
        // so the first eleven steps are not tested for arrival, and neither is a moment when its
        // path is pending.
        for (int i = 0; i < seconds * 60; ++i) {
            Step(1);
            if (i > 10 && glm::length(a->velocity()) < 1e-4f && !a->pathPending()) break;
        }
    }
    Vec3 Pos(NavMeshAgent* a) { return a->transform().position(); }
};

TEST_F(NavigationTest, AgentWalksAroundABoxAndStopsAtItsTarget) {
    Floor();
    // The crate covers x from -2 to 2 and z from -0.5 to 0.5, right across the straight line from
    // the start at z = -4 to the target at z = 4.
    Block("Crate", {0, 1, 0}, {4, 2, 1});
    ASSERT_TRUE(NavMeshBuilder::BakeActiveScene(Settings()));
    NavMeshAgent* a = Agent({0, 0, -4});
    Step(1);
    ASSERT_TRUE(a->isOnNavMesh());
    const Vec3 target(0, 0, 4);
    ASSERT_TRUE(a->SetDestination(target));
    float widest = 0;
    bool entered = false;
    for (int i = 0; i < 600; ++i) {
        Step(1);
        Vec3 p = Pos(a);
        widest = std::max(widest, std::abs(p.x));
        // Kept true once set, so cutting through the crate for a single frame is enough to fail
        // the test. `widest` shows in turn that the agent really went past the crate's side at x =
        // 2.
        entered = entered || (std::abs(p.x) < 2.f && std::abs(p.z) < 0.5f);
        if (i > 10 && glm::length(a->velocity()) < 1e-4f) break;
    }
    EXPECT_FALSE(entered);
    EXPECT_GT(widest, 2.f);
    EXPECT_LT(glm::length(Pos(a) - target), 0.1f);
    EXPECT_LT(a->remainingDistance(), 0.1f);
    EXPECT_NEAR(glm::length(a->velocity()), 0, 1e-4f);
    // It faces the way it last walked: towards +Z, roughly.
    EXPECT_GT(a->transform().forward().z, 0.5f);
}

TEST_F(NavigationTest, UnreachableTargetsEndAtTheNearestPoint) {
    struct Case {
        const char* what;
        Vec3 target;
        Vec3 expect;
        float tolerance;
    } cases[] = {
        // Inside a closed ring of walls, nearer its east side than its west side.
        {"walled in", {6.8f, 0, 0}, {8.4f, 0, 0}, 0.3f},
        // Far off the floor's edge.
        {"off the mesh", {0, 0, 40}, {0, 0, 9.6f}, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh engine, so blocks, agent and mesh from the previous one cannot
        // take part in the bake.
        RestartEngine();
        Floor();
        Block("West", {4.25f, 1, 0}, {0.5f, 2, 6.5f});
        Block("East", {7.75f, 1, 0}, {0.5f, 2, 6.5f});
        Block("North", {6, 1, 3}, {4, 2, 0.5f});
        Block("South", {6, 1, -3}, {4, 2, 0.5f});
        ASSERT_TRUE(NavMeshBuilder::BakeActiveScene(Settings()));
        NavMeshAgent* a = Agent({-6, 0, 0});
        Step(1);
        a->SetDestination(c.target);
        WalkUntilArrived(a, 20);
        Vec3 p = Pos(a);
        // Compares x and z and leaves the height out, because the case is about where on the floor
        // the agent ends up.
        EXPECT_LT(glm::length(Vec3(p.x - c.expect.x, 0, p.z - c.expect.z)), c.tolerance) << p.x << " " << p.z;
        EXPECT_NEAR(glm::length(a->velocity()), 0, 1e-4f);
    }
}

TEST_F(NavigationTest, SmallDestinationMovesDoNotPlanAgain) {
    Floor();
    ASSERT_TRUE(NavMeshBuilder::BakeActiveScene(Settings()));
    auto* nav = engine->GetSystem<NavigationSystem>();
    NavMeshAgent* a = Agent({-8, 0, -8});
    Step(1);
    Vec3 target(5, 0, 5);
    a->SetDestination(target);
    // Lets the first plan finish before the counter is read, so that any later increase comes from
    // the calls below.
    Step(1);
    uint64_t planned = nav->pathRequests();
    // A target creeping along a little each frame, as a walking player does.
    for (int i = 0; i < 30; ++i) {
        target.x += 0.02f;
        a->SetDestination(target);
        Step(1);
    }
    // Thirty moves of 0.02 shift the goal by 0.6 units in total without one new request.
    EXPECT_EQ(nav->pathRequests(), planned);
    a->SetDestination(target + Vec3(-6, 0, 0));
    // A jump of 6 units is counted inside SetDestination itself, with no step in between. The walk
    // that follows shows that the new goal replaced the old one.
    EXPECT_EQ(nav->pathRequests(), planned + 1);
    WalkUntilArrived(a, 10);
    EXPECT_LT(glm::length(Pos(a) - (target + Vec3(-6, 0, 0))), 0.1f);
}

TEST_F(NavigationTest, StoppingResumingAndForgettingThePath) {
    Floor();
    ASSERT_TRUE(NavMeshBuilder::BakeActiveScene(Settings()));
    NavMeshAgent* a = Agent({-5, 0, 0});
    // At 2 units per second, half a second covers at most 1 of the 10 units to the goal, so the
    // agent is still under way when it is stopped.
    a->speed = 2;
    Step(1);
    a->SetDestination({5, 0, 0});
    Step(30);
    EXPECT_GT(glm::length(a->velocity()), 1.f);
    a->SetIsStopped(true);
    Vec3 held = Pos(a);
    Step(30);
    EXPECT_LT(glm::length(Pos(a) - held), 1e-3f);
    // Stopping keeps the path, which is why clearing the flag is enough to set the agent moving
    // again without another SetDestination.
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(glm::length(a->velocity()), 0);
    a->SetIsStopped(false);
    Step(30);
    EXPECT_GT(Pos(a).x, held.x + 0.5f);
    // Unlike stopping, this drops the goal. The remaining distance then reads 0, and the agent may
    // drift by up to 0.05 units, where a stopped one is held to 0.001.
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    held = Pos(a);
    Step(30);
    EXPECT_LT(glm::length(Pos(a) - held), 0.05f);
    EXPECT_EQ(a->remainingDistance(), 0);

    // Moved by other code (a saved game being loaded): the agent carries on from there.
    a->transform().SetPosition({0, 0, 6});
    a->SetDestination({0, 0, -6});
    WalkUntilArrived(a, 10);
    EXPECT_LT(glm::length(Pos(a) - Vec3(0, 0, -6)), 0.1f);
}

TEST_F(NavigationTest, MeshQueries) {
    Floor();
    Block("Crate", {0, 1, 0}, {4, 2, 1});
    ASSERT_TRUE(NavMeshBuilder::BakeActiveScene(Settings()));
    NavMeshHit hit;
    // The floor is 1.5 units below this point and so within the search distance of 2. From y = 5
    // it is out of reach.
    ASSERT_TRUE(NavMesh::SamplePosition({3, 1.5f, 3}, hit, 2));
    EXPECT_NEAR(hit.position.y, 0, 0.2f);
    EXPECT_FALSE(NavMesh::SamplePosition({3, 5, 3}, hit, 2));
    // Inside the crate: the nearest walkable point is beside it.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 2));
    // The crate's half depth of 0.5 plus the agent radius of 0.4 puts the mesh edge near 0.9, and
    // the bound of 0.8 leaves room for the coarseness of the bake. The sides in x begin around
    // 2.4, beyond the search distance.
    EXPECT_GT(std::abs(hit.position.z), 0.5f + 0.3f);

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -4}, {0, 0, 4}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // A straight path would have two corners, its start and its end, so a third proves that it
    // bends round the crate.
    EXPECT_GE(path.corners.size(), 3u);
    EXPECT_LT(glm::length(path.corners.back() - Vec3(0, 0, 4)), 0.2f);

    // True means that the line ran into an edge of the mesh, with the hit on the near side of the
    // crate. At x = 3 the line passes clear of the crate's margin, which ends near 2.4, and the
    // result is false.
    EXPECT_TRUE(NavMesh::Raycast({0, 0, -4}, {0, 0, 4}, hit));
    EXPECT_NEAR(hit.position.z, -0.5f - 0.4f, 0.2f);
    EXPECT_FALSE(NavMesh::Raycast({3, 0, -4}, {3, 0, 4}, hit));
}

// A scene file with a navigation section is baked while it loads.
TEST_F(NavigationTest, SceneLoadBakesTheLevel) {
    std::string assets = MakeTempDir("ashvale-nav-assets");
    std::filesystem::create_directories(assets + "/scenes");
    ASSERT_TRUE(files::WriteAtomic(assets + "/scenes/build.json", R"({"scenes": ["Maze", "Broken"]})"));
    ASSERT_TRUE(files::WriteAtomic(assets + "/scenes/Maze.json", R"({
        "navigation": {"agentRadius": 0.4, "agentHeight": 1.8, "layers": [15]},
        "objects": [
          {"name": "Floor", "layer": 15, "transform": {"position": [0, -0.5, 0]},
           "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
          {"name": "Roof", "layer": 14, "transform": {"position": [0, 5, 0]},
           "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
          {"name": "Enemy", "transform": {"position": [-5, 0, 0]},
           "components": [{"type": "NavMeshAgent", "radius": 0.4, "height": 1.8}]}
        ]})"));
    ASSERT_TRUE(files::WriteAtomic(assets + "/scenes/Broken.json",
                                   R"({"navigation": {"agentRadius": -1}, "objects": []})"));
    // The old engine goes first. Assigning the new one directly would construct it while the old
    // one was still alive.
    engine.reset();
    EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.assetsDir = assets;
    engine = std::make_unique<Engine>(cfg);

    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Maze", &error)) << error;
    ASSERT_TRUE(NavMesh::HasNavMesh());
    // Only layer 15 was walkable geometry: the roof's top is not part of the mesh.
    NavMeshHit hit;
    // The roof's top is at y = 5.5, only 0.1 below the probe and well within its range of 0.5, so
    // a walkable roof would be found.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 5.6f, 0}, hit, 0.5f));
    auto* a = GameObject::Find("Enemy")->GetComponent<NavMeshAgent>();
    Step(1);
    ASSERT_TRUE(a->isOnNavMesh());
    a->SetDestination({5, 0, 0});
    WalkUntilArrived(a, 10);
    EXPECT_LT(glm::length(a->transform().position() - Vec3(5, 0, 0)), 0.1f);

    // A negative radius makes the load fail with an error that names the key, and it must fail
    // before the running level's mesh is touched.
    EXPECT_FALSE(SceneManager::LoadSceneNow("Broken", &error));
    EXPECT_NE(error.find("agentRadius"), std::string::npos) << error;
    EXPECT_TRUE(NavMesh::HasNavMesh());  // the running level keeps its mesh
    std::filesystem::remove_all(assets);
}

// {"failLast": "why"}: a phase after navigation baking that fails the load.
[[maybe_unused]] const bool kFailLast =
    (SceneManager::AddLoadPhase("fail last", 300,
                                [](SceneBuild& b) -> std::unique_ptr<LoadJob> {
                                    // Registered by a static initialiser, the phase runs for
                                    // scenes loaded by other tests in this program too, so it has
                                    // to do nothing when the key is absent.
                                    if (b.data.contains("failLast"))
                                        b.error = b.file + ": " + b.data["failLast"].get<std::string>();
                                    // No job means no work spread over frames. The load fails
                                    // through the error text set above.
                                    return nullptr;
                                }),
     true);

// Loads that end without their scene going live never put their mesh in use.
TEST_F(NavigationTest, OnlyTheSceneThatGoesLiveGetsItsMesh) {
    std::string assets = MakeTempDir("ashvale-nav-assets");
    std::filesystem::create_directories(assets + "/scenes");
    // A floor at `x`, baked in small tiles: several frames of baking.
    auto maze = [&](const std::string& name, int x, const std::string& extra) {
        // `extra` lands between two members of the object, so it is either empty or a complete
        // member that ends in a comma.
        std::string text = R"({"navigation": {"agentRadius": 0.4, "tileSize": 16}, )" + extra +
                           R"("objects": [{"name": "Floor", "transform": {"position": [)" +
                           std::to_string(x) +
                           R"(, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})";
        ASSERT_TRUE(files::WriteAtomic(assets + "/scenes/" + name + ".json", text));
    };
    maze("Near", 0, "");
    maze("Far", 100, "");
    maze("NearFails", 0, R"("failLast": "a broken ending", )");
    ASSERT_TRUE(files::WriteAtomic(assets + "/scenes/Plain.json", R"({"objects": [{"name": "Plain"}]})"));
    // Set before the restart, because the new engine has to start with the folder that holds these
    // scenes.
    assetsDir = assets;
    RestartEngine();
    NavMeshHit hit;
    // The floors cover x from -10 to 10 and from 90 to 110, so probing at 0 and at 100 tells which
    // of them the current mesh was built from.
    auto walkableAt = [&hit](float x) { return NavMesh::SamplePosition({x, 0, 0}, hit, 1); };
    // Starts loading "Near" and stops in the middle of its bake.
    auto startNear = [this] {
        auto op = SceneManager::LoadSceneAsync("Near");
        // The step limit turns a stalled load into a failed check instead of an endless loop.
        // Progress between 0.77 and 0.9 counts as being inside the bake, and the small tiles
        // spread that over enough frames to stop there.
        for (int i = 0; i < 20 && op->progress() <= 0.77f; ++i) Step();
        // These are EXPECT checks because gtest's ASSERT macros return without a value, which a
        // lambda that returns the operation does not allow.
        EXPECT_GT(op->progress(), 0.77f);
        EXPECT_LT(op->progress(), 0.9f) << "still baking";
        return op;
    };

    auto near = startNear();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Plain"));
    // "Plain" has no navigation section, so no mesh should exist now. The extra frames give the
    // abandoned bake time to deliver one if it were still running.
    Step(30);
    EXPECT_TRUE(near->failed());
    EXPECT_FALSE(NavMesh::HasNavMesh()) << "the abandoned bake never comes back";

    near = startNear();
    // This time the unfinished load is replaced by another asynchronous one that bakes a mesh of
    // its own, so tiles from both could get mixed.
    auto far = SceneManager::LoadSceneAsync("Far");
    for (int i = 0; i < 60 && !far->isDone(); ++i) Step();
    ASSERT_TRUE(far->isDone());
    ASSERT_FALSE(far->failed()) << far->error();
    EXPECT_TRUE(walkableAt(100));
    EXPECT_FALSE(walkableAt(0)) << "the replaced load's floor is not in the mesh";

    // The same floor as "Near", and a phase after the bake that fails.
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "over frames" : "at once");
        if (async) {
            auto op = SceneManager::LoadSceneAsync("NearFails");
            for (int i = 0; i < 60 && !op->isDone(); ++i) Step();
            EXPECT_TRUE(op->failed());
        } else {
            std::string error;
            EXPECT_FALSE(SceneManager::LoadSceneNow("NearFails", &error));
            EXPECT_NE(error.find("a broken ending"), std::string::npos) << error;
        }
        // Gives a late mesh swap two frames to show itself. "Far" is still the live scene, and the
        // failed load's floor lies at 0, where nothing may be walkable.
        Step(2);
        EXPECT_TRUE(walkableAt(100)) << "the running level keeps its mesh";
        EXPECT_FALSE(walkableAt(0));
    }
    std::filesystem::remove_all(assets);
}

}  // namespace
}  // namespace ash::test

namespace ash::test {
namespace {

// Values that used to convert before their range check: huge numbers wrap or overflow into range.
TEST(NavMeshSettingsTest, OutOfRangeValuesAreRefusedBeforeTheyConvert) {
    struct Case {
        const char* json;
        const char* error;
    };
    // 4294967328 is 2^32 + 32 and would wrap to a plausible tile size of 32, just as 4294967299
    // would wrap to layer 3. Truncation would turn 32.5 into 32 and 3.5 into 3, and 1e300 does not
    // fit a float.
    for (const Case& c :
         {Case{R"({"tileSize": 4294967328})", "tileSize"}, Case{R"({"tileSize": 1e20})", "tileSize"},
          Case{R"({"tileSize": 32.5})", "tileSize"}, Case{R"({"agentRadius": 1e300})", "agentRadius"},
          Case{R"({"agentRadius": "0.5"})", "agentRadius"}, Case{R"({"layers": [4294967299]})", "layers"},
          Case{R"({"layers": [3.5]})", "layers"}}) {
        NavMeshBuildSettings s;
        const NavMeshBuildSettings before = s;
        std::string error;
        EXPECT_FALSE(NavMeshBuildSettings::FromJson(nlohmann::json::parse(c.json), s, error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << ": " << error;
        // A refusal leaves the caller's settings as they were, so a failed parse cannot leave half
        // of the JSON applied.
        EXPECT_EQ(s.tileSize, before.tileSize) << c.json;
        EXPECT_EQ(s.layerMask, before.layerMask) << c.json;
    }
    NavMeshBuildSettings s;
    std::string error;
    ASSERT_TRUE(NavMeshBuildSettings::FromJson(
        nlohmann::json::parse(R"({"tileSize": 64, "agentRadius": 0.4, "layers": [0, 31]})"), s, error))
        << error;
    EXPECT_EQ(s.tileSize, 64);
    EXPECT_FLOAT_EQ(s.agentRadius, 0.4f);
    // Layers 0 and 31 are the two ends of the accepted range and set the lowest and highest bits:
    // 0x1 | 0x80000000.
    EXPECT_EQ(static_cast<unsigned>(s.layerMask), 0x80000001u);
}

}  // namespace
}  // namespace ash::test
