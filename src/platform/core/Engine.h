#pragma once
// The engine: the running scene and the surviving objects, the frame loop, time, destruction,
// timed sequences and the services that plug into the loop.
#include "platform/core/Coroutine.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

namespace ash {

struct EngineConfig {
    std::string dataDir;    // empty: $XDG_DATA_HOME/ashvale
    std::string assetsDir;  // empty: the source tree's assets
    uint32_t seed = 0;      // 0: from the clock
    bool headless = true;
};

// A service that takes part in the frame loop (physics, animation, audio, input, rendering, loading).
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual const char* name() const = 0;
    virtual int order() const { return 0; }  // lower runs first within a phase
    virtual void FrameBegin() {}             // input, scene loading
    virtual void FixedStep(float /*dt*/) {}  // after FixedUpdate: physics and contacts
    virtual void PostUpdate() {}             // after Update and timed sequences: animation
    virtual void PostLateUpdate() {}         // after LateUpdate: audio, presentation
    virtual void FrameEnd() {}               // after destruction
    virtual void SceneChanged(Scene& /*scene*/) {}
};

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.f / 3.f;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtimeSinceStartup = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

class Scheduler {
  public:
    ~Scheduler();
    std::shared_ptr<CoState> Start(Component* owner, Task task);
    static void Cancel(const std::shared_ptr<CoState>& s);
    void Step(double time, double realtime, int64_t frame);
    void WaitGame(CoState* s, std::coroutine_handle<> h, double wakeTime);
    void WaitReal(CoState* s, std::coroutine_handle<> h, double wakeTime);
    void WaitFrame(CoState* s, std::coroutine_handle<> h);
    void WaitUntil(CoState* s, std::coroutine_handle<> h, std::function<bool()> p);
    size_t waitingCount() const { return game_.size() + real_.size() + frame_.size() + until_.size(); }

    static CoState* current();

  private:
    struct Entry {
        double wake;
        uint64_t seq;
        int64_t frame;
        std::shared_ptr<CoState> state;
        bool operator>(const Entry& o) const { return wake != o.wake ? wake > o.wake : seq > o.seq; }
    };
    void Resume(std::shared_ptr<CoState> s);
    std::shared_ptr<CoState> Own(CoState* s);
    std::vector<std::shared_ptr<CoState>> all_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> game_, real_;
    std::vector<std::pair<int64_t, std::shared_ptr<CoState>>> frame_;
    std::vector<std::shared_ptr<CoState>> until_;
    uint64_t seq_ = 0;
    int64_t frame_no_ = 0;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The one engine of the process (tests create and destroy one per test).
    static Engine& Get();
    static Engine* Current();

    const EngineConfig& config() const { return config_; }
    const std::string& dataDir() const { return dataDir_; }
    const std::string& assetsDir() const { return assetsDir_; }

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return persistent_; }
    // Installs a new running scene: the old one's objects are disabled and destroyed, the new one's woken.
    void ReplaceActiveScene(std::unique_ptr<Scene> scene);
    void DontDestroyOnLoad(GameObject* go);

    // Runs one frame of `dt` seconds of real time.
    void Step(float dt);
    void Destroy(Object* o, float delay = 0);
    void DestroyImmediate(Object* o);

    TimeState& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }

    void AddSystem(std::unique_ptr<EngineSystem> s);
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // Factories run for every new engine; subsystems register theirs at static-init time.
    static void RegisterSystemFactory(std::function<std::unique_ptr<EngineSystem>(Engine&)> f);

    // Lifecycle plumbing used by GameObject.
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void QueueStart(Component* c);
    void RunPendingStarts();

    // Collects the objects of both scenes, in tree order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        active_->CollectObjectsOfType<T>(out, includeInactive);
        persistent_.CollectObjectsOfType<T>(out, includeInactive);
        return out;
    }

    // The flat list of components the update phases run, rebuilt after the tree changes.
    void MarkRunListDirty() { runListDirty_ = true; }

    bool quitRequested() const { return quit_; }
    void Quit() { quit_ = true; }

  private:
    void RebuildRunList();
    void CollectRunList(GameObject* go);
    template <class F>
    void ForRunList(F&& f);
    void ForgetInRunList(GameObject* go);
    void DestroyNow(Object* o);
    void ProcessDestroyQueue();
    void DestroyTree(GameObject* go);

    EngineConfig config_;
    std::string dataDir_, assetsDir_;
    std::unique_ptr<Scene> active_;
    Scene persistent_{"DontDestroyOnLoad"};
    TimeState time_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<Ref<Component>> pendingStart_;
    struct Pending {
        double at;
        std::shared_ptr<LifeToken> target;
    };
    std::vector<Pending> destroyQueue_;
    bool quit_ = false;
    std::vector<Component*> runList_;
    bool runListDirty_ = true;
    bool iterating_ = false;
    double lastPrefsSave_ = -1e9;
    bool inFrame_ = false;  // inside the update phases, where a scene must not be torn down
    std::unique_ptr<Scene> pendingScene_;
    void SwapScene(std::unique_ptr<Scene> scene);
};

// Free functions in the engine's vocabulary.
void Destroy(Object* o, float delay = 0);
void DontDestroyOnLoad(GameObject* go);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Get().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    auto v = Engine::Get().FindObjectsOfType<T>(includeInactive);
    return v.empty() ? nullptr : v.front();
}

// Deep copy: objects, components and their registered field values; references pointing inside the
// copied tree are re-targeted at the copy.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        GameObject* parent = nullptr);
// Puts a detached object into the running scene (under `parent` when given), placed in world space
// first when a position or rotation is given; returns it.
GameObject* AddToScene(std::unique_ptr<GameObject> object, GameObject* parent, const Vec3* position = nullptr,
                       const Quat* rotation = nullptr);
// The same, detached from any scene; returns ownership (used by content and by Instantiate).
std::unique_ptr<GameObject> CloneTree(const GameObject& original, RefVisitor* extra = nullptr);

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static int64_t frameCount();
};

}  // namespace ash
