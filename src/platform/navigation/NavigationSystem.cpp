/*
 * Keeps the level's navigation mesh, its query object and the agent crowd, and replaces them
 * together when a scene changes or a rebake finishes. Registered agents stay listed across a swap:
 * Install takes them out of the old crowd and tries to place the active ones in the new one.
 * PostUpdate advances a running rebake first and then moves the crowd, so a fresh mesh is used in
 * the same frame. The work on single agents is passed to the shared Impl, whose crowd must be
 * checked for null first.
 */
#include "platform/navigation/NavigationSystem.h"

#include "platform/core/Log.h"
#include "platform/navigation/NavCrowd.h"

#include <algorithm>
#include <utility>

namespace ash {

namespace {
NavigationSystem* g_nav = nullptr;
}  // namespace

NavigationSystem::NavigationSystem() : impl_(std::make_unique<Impl>()) {
    // The first instance stays current until it is destroyed; a later one does not take its place.
    if (!g_nav) g_nav = this;
}

NavigationSystem::~NavigationSystem() {
    if (g_nav == this) g_nav = nullptr;
}

NavigationSystem* NavigationSystem::Current() {
    return g_nav;
}

void NavigationSystem::Install(std::shared_ptr<NavMeshData> mesh) {
    Impl& m = *impl_;
    // Agents leave the old crowd while it still exists, because their crowd indices mean nothing
    // in the next one.
    for (NavMeshAgent* a : m.agents) m.Unplace(*a);
    m.Release();
    m.mesh = std::move(mesh);
    if (!m.mesh) return;
    m.query = dtAllocNavMeshQuery();
    if (!m.query || dtStatusFailed(m.query->init(m.mesh->mesh, nav::kQueryNodes))) {
        Log::Error("navigation: could not set up mesh queries");
        m.Release();
        m.mesh.reset();
        return;
    }
    m.filter.setIncludeFlags(nav::kWalkFlag);
    m.filter.setExcludeFlags(0);
    // Room for twice the registered agents, but at least 64: 20 agents give 64, 50 give 100.
    if (!m.MakeCrowd(std::max<int>(64, static_cast<int>(m.agents.size()) * 2))) return;
    for (NavMeshAgent* a : m.agents) {
        a->placeTriedVersion_ = ~0ull;
        if (a->isActiveAndEnabled() && m.Place(*a, m.Feet(*a)) && (a->hasPath_ || a->pendingRequest_))
            m.Request(*a, true);
    }
}

void NavigationSystem::SetNextSceneMesh(std::shared_ptr<NavMeshData> mesh) {
    impl_->next = std::move(mesh);
}

void NavigationSystem::SceneChanged(Scene&) {
    // A rebake still running describes the scene that is going away, so it is dropped before the
    // swap.
    impl_->rebake.reset();
    Install(std::exchange(impl_->next, nullptr));
}

void NavigationSystem::RequestRebake() {
    if (!impl_->mesh || !Engine::Current()) return;
    // The new job reuses the current mesh's bake settings, which is why a mesh must exist.
    impl_->rebake = std::make_unique<NavMeshBakeJob>(Engine::Get().activeScene(), impl_->mesh->settings);
}

bool NavigationSystem::rebaking() const {
    return impl_->rebake != nullptr;
}

const std::shared_ptr<NavMeshData>& NavigationSystem::mesh() const {
    return impl_->mesh;
}
uint64_t NavigationSystem::pathRequests() const {
    return impl_->pathRequests;
}
size_t NavigationSystem::agentCount() const {
    return impl_->agents.size();
}

void NavigationSystem::PostUpdate() {
    // A handful of tiles a frame keeps the rebuild out of the frame time.
    constexpr int kRebakeTilesPerFrame = 4;
    if (impl_->rebake && impl_->rebake->Step(kRebakeTilesPerFrame)) {
        std::shared_ptr<NavMeshData> fresh = impl_->rebake->result();
        impl_->rebake.reset();
        // A rebake without a result leaves the old mesh in use.
        if (fresh) Install(std::move(fresh));
    }
    impl_->Update(Time::deltaTime());
}

void NavigationSystem::Register(NavMeshAgent& a) {
    auto& list = impl_->agents;
    if (std::find(list.begin(), list.end(), &a) == list.end()) list.push_back(&a);
    a.placeTriedVersion_ = ~0ull;
    if (impl_->crowd && impl_->Place(a, impl_->Feet(a))) {
        a.placeTriedVersion_ = a.transform().version();
        // A destination asked for before the agent had a place in the crowd is sent now.
        if (a.pendingRequest_) impl_->Request(a, true);
    }
}

void NavigationSystem::Unregister(NavMeshAgent& a) {
    impl_->Unplace(a);
    std::erase(impl_->agents, &a);
}

bool NavigationSystem::Request(NavMeshAgent& a, bool force) {
    return impl_->Request(a, force);
}

void NavigationSystem::Stop(NavMeshAgent& a) {
    if (!impl_->crowd || a.crowdIndex_ < 0) return;
    dtCrowdAgent* ag = impl_->crowd->getEditableAgent(a.crowdIndex_);
    impl_->SettleAtShown(a, ag);
    impl_->crowd->resetMoveTarget(a.crowdIndex_);
    impl_->Halt(ag);
    a.velocity_ = Vec3(0, 0, 0);
}

bool NavigationSystem::Warp(NavMeshAgent& a, const Vec3& position) {
    return impl_->Warp(a, position);
}
void NavigationSystem::ApplyParams(NavMeshAgent& a) {
    impl_->ApplyParams(a);
    // Unlike Stop, this halts a stopped agent without resetting its move target.
    if (impl_->crowd && a.crowdIndex_ >= 0 && a.isStopped()) {
        dtCrowdAgent* ag = impl_->crowd->getEditableAgent(a.crowdIndex_);
        impl_->SettleAtShown(a, ag);
        impl_->Halt(ag);
        a.velocity_ = Vec3(0, 0, 0);
    }
}
float NavigationSystem::RemainingDistance(const NavMeshAgent& a) const {
    return impl_->Remaining(a);
}

bool NavigationSystem::PathPending(const NavMeshAgent& a) const {
    // Outside the crowd there is no target state to read, so the agent's own stored request
    // answers.
    if (!impl_->crowd || a.crowdIndex_ < 0) return a.pendingRequest_;
    unsigned char s = impl_->crowd->getAgent(a.crowdIndex_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

namespace {
// Registers the factory during static initialisation; the comma expression only supplies a value
// for the constant.
[[maybe_unused]] const bool kSystem =
    (Engine::RegisterSystemFactory([](Engine&) { return std::make_unique<NavigationSystem>(); }), true);
}  // namespace

}  // namespace ash
