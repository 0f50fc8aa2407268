#pragma once
// Advances every active Animation and Animator once a frame, after Update and the timed sequences.
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <vector>

namespace ash {

class Component;

class AnimationSystem : public EngineSystem {
  public:
    const char* name() const override { return "Animation"; }
    void PostUpdate() override;

    static AnimationSystem* Current();
    void Add(Component* c);
    void Remove(Component* c);
    size_t count() const { return entries_.size(); }

  private:
    std::vector<Ref<Component>> entries_;
};

}  // namespace ash
