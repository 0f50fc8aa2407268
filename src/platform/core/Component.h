#pragma once
#include "platform/core/Object.h"

#include <memory>
#include <string_view>
#include <vector>

namespace ash {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;
class Task;
struct CoState;

// A handle on a running timed sequence, for StopCoroutine.
class Coroutine {
  public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<CoState> s) : state_(std::move(s)) {}
    bool running() const;
    std::weak_ptr<CoState> state() const { return state_; }

  private:
    std::weak_ptr<CoState> state_;
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *go_; }
    GameObject* gameObjectPtr() const { return go_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    const TypeInfo* typeInfo() const;
    std::string_view typeName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Timed sequences: they run once a frame after Update and stop when this object is
    // deactivated or destroyed.
    Coroutine StartCoroutine(Task task);
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines();

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts, called by physics.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}

    // World-space taps on this object's colliders.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}

  protected:
    // Hooks for engine helpers (single instances) that must run around Awake/OnDestroy.
    virtual void OnAwakeInternal() {}
    virtual void OnDestroyInternal() {}

  private:
    friend class GameObject;
    friend class Engine;
    friend class Scheduler;
    GameObject* go_ = nullptr;
    mutable const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not
    std::vector<std::shared_ptr<CoState>> coroutines_;
};

}  // namespace ash
