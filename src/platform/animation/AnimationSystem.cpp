/*
 * Keeps a list of animation components and moves the active ones on by the frame's time step,
 * scaled or unscaled as each one asks.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"

#include <algorithm>

namespace ash {

namespace {
[[maybe_unused]] const bool g_registered =
    (Engine::RegisterSystemFactory([](Engine&) { return std::make_unique<AnimationSystem>(); }), true);
}

AnimationSystem* AnimationSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(Component* c) {
    if (std::none_of(entries_.begin(), entries_.end(), [c](const Ref<Component>& r) { return r.get() == c; }))
        entries_.emplace_back(c);
}

void AnimationSystem::Remove(Component* c) {
    // Empty refs are dropped here too, whichever component is being removed.
    std::erase_if(entries_, [c](const Ref<Component>& r) { return !r || r.get() == c; });
}

void AnimationSystem::PostUpdate() {
    // Walks a copy, because a clip event run by Advance may enable or disable components and so
    // change entries_.
    auto list = entries_;
    for (auto& r : list) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* a = dynamic_cast<Animation*>(c))
            a->Advance(a->useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
        else if (auto* m = dynamic_cast<Animator*>(c))
            m->Advance(m->useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
}

}  // namespace ash
