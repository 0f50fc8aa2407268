/*
 * Drives the game: it owns the active and persistent scenes, advances time, calls component
 * lifecycle methods in a fixed order and frees destroyed objects. Step runs queued Start calls,
 * fixed steps, Update, timed sequences and LateUpdate, then processes destruction and swaps in a
 * pending scene, with the systems called between these phases. The update phases share runList_, a
 * flat list of raw component pointers that is rebuilt when marked dirty and has entries nulled if
 * they are destroyed during a pass. Instantiate clones a tree while it is detached, retargets its
 * internal references and then adds it to a scene, where it can wake.
 */
#include "platform/core/Engine.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#ifndef ASH_SOURCE_ASSETS_DIR
#define ASH_SOURCE_ASSETS_DIR "assets"
#endif

namespace ash {
namespace {
Engine* g_engine = nullptr;

// A function-local static is built on first use, so factories can register during static
// initialization whatever the order of the source files.
std::vector<std::function<std::unique_ptr<EngineSystem>(Engine&)>>& Factories() {
    static std::vector<std::function<std::unique_ptr<EngineSystem>(Engine&)>> f;
    return f;
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    if (g_engine) Log::Error("A second engine was created; the first one stops being current");
    // Set before the factories run below, so a system being constructed can already reach the
    // engine through Get or Current.
    g_engine = this;
    dataDir_ = config_.dataDir.empty() ? files::DefaultDataDir() : config_.dataDir;
    assetsDir_ = config_.assetsDir.empty() ? std::string(ASH_SOURCE_ASSETS_DIR) : config_.assetsDir;
    files::CreateDirectories(dataDir_);
    files::RemoveStaleTemporaries(dataDir_);
    Prefs::Open(dataDir_);
    uint32_t seed = config_.seed;
    if (seed == 0) seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::Seed(seed);
    // An empty live scene stands in until the first ReplaceActiveScene, so activeScene() has an
    // object to return.
    active_ = std::make_unique<Scene>("Empty", -1);
    active_->live_ = true;
    persistent_.live_ = true;
    for (auto& f : Factories())
        if (auto s = f(*this)) AddSystem(std::move(s));
}

// Both scenes are torn down while the systems and preferences still exist, because OnDestroy
// callbacks may use them. The current-engine pointer is cleared last, and only if a newer engine
// has not taken it over.
Engine::~Engine() {
    inFrame_ = false;
    pendingScene_.reset();
    auto destroyAll = [this](Scene& s) {
        s.unloading_ = true;
        for (size_t i = 0; i < s.roots_.size(); ++i) DestroyTree(s.roots_[i].get());
        s.roots_.clear();
    };
    destroyAll(*active_);
    destroyAll(persistent_);
    destroyQueue_.clear();
    pendingStart_.clear();
    systems_.clear();
    Prefs::Close();
    if (g_engine == this) g_engine = nullptr;
}

// Requires a living engine, as the pointer is dereferenced unchecked; Current returns null
// instead.
Engine& Engine::Get() {
    return *g_engine;
}
Engine* Engine::Current() {
    return g_engine;
}

void Engine::RegisterSystemFactory(std::function<std::unique_ptr<EngineSystem>(Engine&)> f) {
    Factories().push_back(std::move(f));
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> s) {
    systems_.push_back(std::move(s));
    // The stable sort keeps systems with equal order() in the order they were added.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

// A second call within the same frame replaces the scene still pending, which is then freed
// without having been woken.
void Engine::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
    // Never tear a scene down under the feet of its own Update: swap at the end of the frame.
    if (inFrame_)
        pendingScene_ = std::move(scene);
    else
        SwapScene(std::move(scene));
}

// The old scene gets its disable and destroy callbacks before it is freed, and only then does the
// new one become active and wake. Systems hear of the change after the new objects' Awake and
// OnEnable; their Start waits for the next frame.
void Engine::SwapScene(std::unique_ptr<Scene> scene) {
    {
        Scene& old = *active_;
        old.unloading_ = true;
        for (size_t i = 0; i < old.roots_.size(); ++i) DestroyTree(old.roots_[i].get());
        old.roots_.clear();
    }
    active_ = std::move(scene);
    active_->live_ = true;
    runListDirty_ = true;
    // Wake from a snapshot: an Awake may move its own object out (DontDestroyOnLoad) or destroy others.
    std::vector<Ref<GameObject>> roots;
    for (auto& r : active_->roots_) {
        r->SetSceneRecursive(active_.get());
        roots.emplace_back(r.get());
    }
    for (auto& ref : roots)
        if (GameObject* r = ref.get(); r && r->activeSelf() && r->isLive()) ActivateTree(r);
    for (auto& s : systems_) s->SceneChanged(*active_);
    Log::Info("scene '{}' started", active_->name());
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // The whole tree containing the object moves, not just the object, since only roots can sit in
    // the persistent scene.
    GameObject* root = go->Root();
    if (root->scene_ == &persistent_) return;
    auto owned = root->Detach();
    if (!owned) return;
    owned->SetSceneRecursive(&persistent_);
    persistent_.roots_.push_back(std::move(owned));
    runListDirty_ = true;
}

void Engine::EnableComponent(Component* c) {
    if (c->enabledState_) return;
    // The flag is set before the callback, so an OnEnable that disables its own component finds a
    // consistent state. The Start queued afterwards is then skipped by RunPendingStarts.
    c->enabledState_ = true;
    runListDirty_ = true;
    c->OnEnable();
    if (!c->started_) QueueStart(c);
}

void Engine::DisableComponent(Component* c) {
    if (!c->enabledState_) return;
    c->enabledState_ = false;
    runListDirty_ = true;
    c->OnDisable();
}

void Engine::QueueStart(Component* c) {
    pendingStart_.emplace_back(c);
}

// Wakes a tree from the parent down. Each component gets Awake once in its life and then OnEnable
// if it is enabled, before the next component is handled. The index loop tolerates components
// added by an Awake.
void Engine::ActivateTree(GameObject* go) {
    if (!go->activeSelf_ || go->destroyPending()) return;
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->destroyPending()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->OnAwakeInternal();
            c->Awake();
        }
        if (!go->activeInHierarchy()) return;  // Awake switched it off
        if (c->enabled_) EnableComponent(c);
    }
    if (go->children_.empty()) return;
    std::vector<Ref<GameObject>> children;
    children.reserve(go->children_.size());
    for (auto& ch : go->children_) children.emplace_back(ch.get());
    // An earlier sibling's Awake may have destroyed this child or moved it to another parent, so
    // both are checked again.
    for (auto& ref : children)
        if (GameObject* ch = ref.get(); ch && ch->parent_ == go) ActivateTree(ch);
}

void Engine::DeactivateTree(GameObject* go) {
    if (!go->activeSelf_) return;
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        DisableComponent(c);
        // Switching an object off stops its sequences, while DisableComponent on its own leaves
        // them running.
        c->StopAllCoroutines();
    }
    for (size_t i = 0; i < go->children_.size(); ++i) DeactivateTree(go->children_[i].get());
}

// A Start may queue further ones, which the index loop picks up in the same pass. A component
// disabled before its turn is dropped, but EnableComponent queues it again because started_ is
// still false.
void Engine::RunPendingStarts() {
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_ || !c->enabledState_ || c->destroyPending()) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

void Engine::CollectRunList(GameObject* go) {
    if (!go->activeSelf_) return;
    // The transform (index 0) has no per-frame work.
    for (size_t i = 1; i < go->components_.size(); ++i)
        if (go->components_[i]->enabledState_) runList_.push_back(go->components_[i].get());
    for (auto& ch : go->children_) CollectRunList(ch.get());
}

void Engine::RebuildRunList() {
    runList_.clear();
    for (auto& r : active_->roots_) CollectRunList(r.get());
    for (auto& r : persistent_.roots_) CollectRunList(r.get());
    runListDirty_ = false;
}

template <class F>
void Engine::ForRunList(F&& f) {
    if (runListDirty_) RebuildRunList();
    iterating_ = true;
    // Components woken during the pass join next frame, as their Start runs then.
    const size_t n = runList_.size();
    for (size_t i = 0; i < n; ++i) {
        // The slot can be null if the component was destroyed earlier in this pass.
        Component* c = runList_[i];
        if (c && c->enabledState_ && c->started_ && !c->destroyPending_) f(c);
    }
    iterating_ = false;
}

// Outside a pass the dirty flag is enough. During one, every entry inside the tree is nulled,
// found by walking up its parents, so this must run before the tree is freed.
void Engine::ForgetInRunList(GameObject* go) {
    runListDirty_ = true;
    if (!iterating_) return;
    for (auto& c : runList_)
        if (c && c->go_ && (c->go_ == go || [&] {
                for (GameObject* p = c->go_->parent_; p; p = p->parent_)
                    if (p == go) return true;
                return false;
            }()))
            c = nullptr;
}

void Engine::Step(float dt) {
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    t.realtimeSinceStartup += dt;
    // With dt 0.5 and the default limit of 1/3, game time advances by about 0.333 at scale 1,
    // while real time advances by the full 0.5.
    float clamped = std::min(dt, t.maximumDeltaTime);
    t.deltaTime = clamped * t.timeScale;
    t.time += t.deltaTime;

    for (auto& s : systems_) s->FrameBegin();
    inFrame_ = true;
    RunPendingStarts();

    // The accumulator runs on scaled time: a stopped game takes no fixed steps.
    t.fixedAccumulator += t.deltaTime;
    // With the defaults this is 0.333 / 0.02 = 16.7, cut to 16, plus one: at most 17 fixed steps a
    // frame.
    const int maxSteps = static_cast<int>(t.maximumDeltaTime / t.fixedDeltaTime) + 1;
    int steps = 0;
    // The small tolerance keeps rounding from delaying a step that is due. An accumulator of 0.05
    // gives two steps of 0.02 and carries 0.01 into the next frame.
    while (t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime && steps < maxSteps) {
        t.inFixedStep = true;
        t.fixedTime += t.fixedDeltaTime;
        ForRunList([](Component* c) { c->FixedUpdate(); });
        for (auto& s : systems_) s->FixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
        t.fixedAccumulator -= t.fixedDeltaTime;
        ++steps;
        // Components created during this step can then take part in the next one.
        RunPendingStarts();
    }
    if (steps == maxSteps)
        t.fixedAccumulator = std::min(t.fixedAccumulator, static_cast<double>(t.fixedDeltaTime));

    ForRunList([](Component* c) { c->Update(); });
    scheduler_.Step(t.time, t.realtimeSinceStartup, t.frameCount);
    for (auto& s : systems_) s->PostUpdate();
    ForRunList([](Component* c) { c->LateUpdate(); });
    for (auto& s : systems_) s->PostLateUpdate();
    ProcessDestroyQueue();
    inFrame_ = false;
    if (pendingScene_) SwapScene(std::move(pendingScene_));
    // A dragged slider changes a preference every frame: write at most once a second (and at shutdown).
    if (Prefs::dirty() && t.realtimeSinceStartup - lastPrefsSave_ >= 1.0) {
        Prefs::Save();
        lastPrefsSave_ = t.realtimeSinceStartup;
    }
    for (auto& s : systems_) s->FrameEnd();
}

// Without a delay the object is marked at once and drops out of the update passes, but is freed
// only when the queue is processed. The delay counts game time: at time 10 a delay of 2 falls due
// at 12, and a time scale of 0 holds it.
void Engine::Destroy(Object* o, float delay) {
    if (!o) return;
    if (delay <= 0) o->destroyPending_ = true;
    destroyQueue_.push_back({time_.time + std::max(0.f, delay), o->lifeToken()});
}

void Engine::DestroyImmediate(Object* o) {
    if (o) DestroyNow(o);
}

void Engine::ProcessDestroyQueue() {
    std::vector<Pending> later;
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        // Copied, because an OnDestroy that calls Destroy can grow the queue and move its storage.
        // Such additions are reached by this same loop.
        Pending p = destroyQueue_[i];
        // The target is already gone, for example because it was queued twice or its parent was
        // destroyed first.
        if (!p.target->ptr) continue;
        if (p.at > time_.time + 1e-9) {
            later.push_back(std::move(p));
            continue;
        }
        DestroyNow(p.target->ptr);
    }
    destroyQueue_ = std::move(later);
}

// Runs the callbacks but frees nothing; the caller releases the tree afterwards. The tree is
// disabled first, then OnDestroy runs from parent to children. Components that never woke get no
// OnDestroy, and clearing awoken_ before the call keeps it from running twice.
void Engine::DestroyTree(GameObject* go) {
    go->destroyPending_ = true;
    if (go->isLiveScene() && go->activeInHierarchy()) DeactivateTree(go);
    std::function<void(GameObject*)> notify = [&](GameObject* g) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->StopAllCoroutines();
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
                c->OnDestroyInternal();
            }
        }
        for (size_t i = 0; i < g->children_.size(); ++i) notify(g->children_[i].get());
    };
    notify(go);
}

void Engine::DestroyNow(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyTree(go);
        ForgetInRunList(go);
        auto owned = go->Detach();  // freed here; objects outside any tree belong to their owner
        return;
    }
    if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("A Transform cannot be destroyed ('{}')", c->gameObject().Path());
            return;
        }
        c->destroyPending_ = true;
        DisableComponent(c);
        c->StopAllCoroutines();
        if (c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
            c->OnDestroyInternal();
        }
        runListDirty_ = true;
        // Nulled rather than erased, so the indexes of the running pass stay valid.
        if (iterating_) std::replace(runList_.begin(), runList_.end(), c, static_cast<Component*>(nullptr));
        auto& list = c->go_->components_;
        // This frees the component, so it has to come after the callbacks and the run list update.
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
}

void Destroy(Object* o, float delay) {
    Engine::Get().Destroy(o, delay);
}
void DontDestroyOnLoad(GameObject* go) {
    Engine::Get().DontDestroyOnLoad(go);
}

// ---- Instantiate ----------------------------------------------------------------------------

namespace {
struct CloneMap : RefVisitor {
    std::unordered_map<Object*, Object*> map;
    Object* Map(Object* o) override {
        auto it = map.find(o);
        // Objects outside the copied tree map to themselves, so references to them still point at
        // the originals.
        return it == map.end() ? o : it->second;
    }
};

std::unique_ptr<GameObject> CloneNode(const GameObject& src, CloneMap& m, std::vector<Component*>& made) {
    auto dst = std::make_unique<GameObject>(src.name);
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->SetActive(src.activeSelf());
    Transform& st = const_cast<GameObject&>(src).transform();
    Transform& dt = dst->transform();
    dt.SetLocalPosition(st.localPosition());
    dt.SetLocalRotation(st.localRotation());
    dt.SetLocalScale(st.localScale());
    m.map[const_cast<GameObject*>(&src)] = dst.get();
    m.map[&st] = &dt;
    // Index 0 is the transform, which the new GameObject already has and which was copied above.
    for (size_t i = 1; i < src.components().size(); ++i) {
        const Component& sc = *src.components()[i];
        const TypeInfo* t = sc.typeInfo();
        if (!t || !t->create) {
            Log::Error("Instantiate '{}': a component type is not registered and was not copied", src.Path());
            continue;
        }
        std::unique_ptr<Component> c = t->create();
        Component* raw = c.get();
        m.map[const_cast<Component*>(&sc)] = raw;
        // Detached objects run no lifecycle, so the fields copy quietly.
        dst->AddComponent(std::move(c));
        for (const FieldInfo* f : t->AllFields()) f->copy(sc, *raw);
        made.push_back(raw);
    }
    for (auto& ch : src.children()) dst->AttachChild(CloneNode(*ch, m, made));
    return dst;
}
}  // namespace

// Works in two passes, because a component may refer to an object that is cloned later, such as a
// first child pointing at its sibling. References are remapped only when the map is complete, and
// `extra` sees them after that.
std::unique_ptr<GameObject> CloneTree(const GameObject& original, RefVisitor* extra) {
    CloneMap m;
    std::vector<Component*> made;
    auto root = CloneNode(original, m, made);
    for (Component* c : made) {
        for (const FieldInfo* f : c->typeInfo()->AllFields()) {
            if (!f->visitRefs) continue;
            f->visitRefs(*c, m);
            if (extra) f->visitRefs(*c, *extra);
        }
    }
    return root;
}

// World values are turned into local ones when there is a parent. Under an unrotated, unscaled
// parent at (10, 0, 0), a position of (12, 0, 0) becomes the local position (2, 0, 0).
GameObject* AddToScene(std::unique_ptr<GameObject> clone, GameObject* parent, const Vec3* position,
                       const Quat* rotation) {
    GameObject* raw = clone.get();
    Transform& t = raw->transform();
    // Placed before it joins, so Awake already sees where it is.
    if (position)
        t.SetLocalPosition(parent ? parent->transform().InverseTransformPoint(*position) : *position);
    if (rotation)
        t.SetLocalRotation(parent ? glm::inverse(parent->transform().rotation()) * *rotation : *rotation);
    if (parent)
        parent->AttachChild(std::move(clone));
    else
        Engine::Get().activeScene().AddRoot(std::move(clone));
    return raw;
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    // With no position or rotation given, the clone keeps the original's local values, now
    // relative to the new parent.
    return AddToScene(CloneTree(original), parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        GameObject* parent) {
    return AddToScene(CloneTree(original), parent, &position, &rotation);
}

// ---- Time -----------------------------------------------------------------------------------

float Time::deltaTime() {
    auto& t = Engine::Get().time();
    // Inside FixedUpdate and the systems' FixedStep this returns the fixed step, so the same
    // movement code works in both loops.
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::Get().time().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return Engine::Get().time().fixedDeltaTime;
}
float Time::timeScale() {
    return Engine::Get().time().timeScale;
}
void Time::SetTimeScale(float s) {
    // Negative scales become 0, so game time can stop but not run backwards.
    Engine::Get().time().timeScale = std::max(0.f, s);
}
float Time::time() {
    // Kept as a double and narrowed only here: from 131072 seconds on, neighbouring float values
    // are 1/64 second apart, too coarse to accumulate frame times.
    return static_cast<float>(Engine::Get().time().time);
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Get().time().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Engine::Get().time().realtimeSinceStartup);
}
int64_t Time::frameCount() {
    return Engine::Get().time().frameCount;
}

}  // namespace ash
