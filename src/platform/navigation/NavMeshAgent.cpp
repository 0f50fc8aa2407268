/*
 * Passes an agent's requests on to whichever NavigationSystem is current and keeps the state that
 * has to survive while there is none. Enabling and disabling joins and leaves that system, which
 * hands out the crowd slot that isOnNavMesh() tests. The system is looked up afresh in each call
 * and may be absent, so the agent holds no pointer that could go stale. The registration at the
 * end routes isStopped and destination through their setters, so writing the property does the
 * same work as calling the method.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/Registry.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

void NavMeshAgent::OnEnable() {
    if (auto* n = NavigationSystem::Current()) n->Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (auto* n = NavigationSystem::Current()) n->Unregister(*this);
    velocity_ = Vec3(0, 0, 0);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    // Stored before the check below, so that a destination asked for too early is kept for the
    // later request.
    destination_ = target;
    auto* n = NavigationSystem::Current();
    if (!n || !isOnNavMesh()) {
        // Planned as soon as the agent stands on a mesh.
        pendingRequest_ = true;
        return false;
    }
    return n->Request(*this, false);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    // Writing the same value again returns here and does not push the parameters to the crowd a
    // second time.
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    if (auto* n = NavigationSystem::Current()) n->ApplyParams(*this);
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    pendingRequest_ = false;
    arrived_ = false;
    if (auto* n = NavigationSystem::Current()) n->Stop(*this);
}

bool NavMeshAgent::Warp(const Vec3& position) {
    auto* n = NavigationSystem::Current();
    return n && n->Warp(*this, position);
}

float NavMeshAgent::remainingDistance() const {
    auto* n = NavigationSystem::Current();
    return n ? n->RemainingDistance(*this) : 0.f;
}

bool NavMeshAgent::pathPending() const {
    auto* n = NavigationSystem::Current();
    return n && n->PathPending(*this);
}

ASH_REGISTER(NavMeshAgent, Component) {
    t.Field("speed", &NavMeshAgent::speed);
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.Field("acceleration", &NavMeshAgent::acceleration);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.Field("radius", &NavMeshAgent::radius);
    t.Field("height", &NavMeshAgent::height);
    t.Field("baseOffset", &NavMeshAgent::baseOffset);
    t.Field("updatePosition", &NavMeshAgent::updatePosition);
    t.Field("updateRotation", &NavMeshAgent::updateRotation);
    t.Field("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance);
    t.Property("isStopped", &NavMeshAgent::isStopped, &NavMeshAgent::SetIsStopped);
    t.Property("destination", &NavMeshAgent::destination, &NavMeshAgent::SetDestinationProperty);
    t.Method("SetDestination", &NavMeshAgent::SetDestination);
    t.Method("ResetPath", &NavMeshAgent::ResetPath);
    t.Method("Warp", &NavMeshAgent::Warp);
    t.Method("velocity", &NavMeshAgent::velocity);
    t.Method("remainingDistance", &NavMeshAgent::remainingDistance);
    t.Method("hasPath", &NavMeshAgent::hasPath);
}

}  // namespace ash
