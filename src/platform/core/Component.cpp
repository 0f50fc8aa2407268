/*
 * Switches a component on and off, finds its registered type and starts or cancels its timed
 * sequences. The engine hears of a switch only while the object is live and active. The component
 * shares ownership of its sequences' state, while a Coroutine handle merely observes it.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace ash {

Component::~Component() {
    for (auto& s : coroutines_) Scheduler::Cancel(s);
}

Transform& Component::transform() const {
    return go_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && go_ && go_->activeInHierarchy();
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    Engine* eng = Engine::Current();
    // The flag has already changed here, so the choice is kept even when no engine call follows.
    if (!eng || !go_ || !go_->isLive() || !go_->activeInHierarchy()) return;
    if (e)
        eng->EnableComponent(this);
    else
        eng->DisableComponent(this);
}

const TypeInfo* Component::typeInfo() const {
    // typeid sees the most derived class. A failed lookup is not cached and is tried again on the
    // next call.
    if (!type_) type_ = Registry::Get().Find(typeid(*this));
    return type_;
}

std::string_view Component::typeName() const {
    auto* t = typeInfo();
    return t ? std::string_view(t->name) : std::string_view("Component");
}

Coroutine Component::StartCoroutine(Task task) {
    Engine* eng = Engine::Current();
    if (!eng || !go_ || !go_->activeInHierarchy()) {
        Log::Warn("Coroutine couldn't be started on '{}': the object is inactive", go_ ? go_->Path() : "?");
        return {};
    }
    // Forget finished sequences before remembering a new one.
    std::erase_if(coroutines_, [](const std::shared_ptr<CoState>& s) { return s->done || s->cancelled; });
    return Coroutine(eng->scheduler().Start(this, std::move(task)));
}

void Component::StopCoroutine(const Coroutine& c) {
    if (auto s = c.state().lock()) Scheduler::Cancel(s);
}

void Component::StopAllCoroutines() {
    // Cancelling walks a local list, so the member is already empty by then.
    auto list = std::move(coroutines_);
    coroutines_.clear();
    for (auto& s : list) Scheduler::Cancel(s);
}

bool Coroutine::running() const {
    auto s = state_.lock();
    return s && !s->done && !s->cancelled;
}

}  // namespace ash
