/*
 * Declares the scene tree's node: a named object that owns its components and child objects and
 * points back to its parent and scene without owning them. Component searches use dynamic_cast in
 * order of addition, so a search for a base type also finds derived ones. Searches through
 * children go depth first with the object itself ahead of its children. The Component templates at
 * the end forward to these searches and need the complete class, which is why they are defined
 * here.
 */
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ash {

class Scene;

class GameObject : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Creates an object in the running scene (under `parent` when given).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Scene-wide lookups: a name, or a path "A/B/C" ("/A/B" from the root).
    static GameObject* Find(std::string_view nameOrPath);
    // Skips inactive objects and lists matches from the active scene before those from the
    // persistent one.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Matched part by part in paths split at '/', so a name containing a slash cannot be found by
    // FindChild.
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Hierarchy. Child order is data: saves identify objects by it.
    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    // An index past the end gives null, which lets FindChild turn "#9" into "not found" without
    // its own check.
    GameObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Relative path lookup: "child/grandchild"; "#3" selects the fourth child.
    GameObject* FindChild(std::string_view path) const;
    // "/Root/Child/Name"
    std::string Path() const;
    GameObject* Root();

    Scene* scene() const { return scene_; }
    bool isLive() const;
    // In a running scene, even while being destroyed.
    bool isLiveScene() const;

    // Components.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        // In a live, active object Awake has already run when this returns. Values it needs must
        // go in as constructor arguments, not be set on the result.
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> c);
    Component* AddComponentByName(std::string_view typeName);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        // The first match wins, so with several components of one type the earliest added is
        // returned.
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Tested again at each level of the recursion, so an inactive child is passed over
        // together with everything below it.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        // One vector is handed down the recursion, which avoids joining a separate list for each
        // child.
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts at this object, so a component of its own is found before any ancestor's.
        // Inactive objects are searched too.
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    // By registered type name; matches derived types too.
    Component* GetComponentByTypeName(std::string_view typeName) const;

    // Takes ownership of a detached object as the last child; wakes it if this is live and active.
    void AttachChild(std::unique_ptr<GameObject> child);

  private:
    friend class Engine;
    friend class Scene;
    friend class Transform;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // Cuts off the whole subtree of an object that is switched off.
        if (!includeInactive && !activeSelf_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    // Keeps scene_ equal throughout a subtree; it must run after each move, since isLive reads the
    // pointer on the object itself.
    void SetSceneRecursive(Scene* s);
    std::unique_ptr<GameObject> Detach();

    // Points into components_, which owns the Transform; the constructor sets it.
    Transform* transform_ = nullptr;
    // The object's own switch only. Whether it is effectively active also depends on its
    // ancestors, see activeInHierarchy.
    bool activeSelf_ = true;
    // Null for a root and for an object outside a tree; scene_ tells the two apart in Detach.
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    // Owning, in sibling order. Elements are moved out before being erased when an object changes
    // place, as erasing an owning entry would destroy it.
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    // go_ must be set, so this cannot be used in a component's constructor: AddComponent links the
    // object only afterwards.
    return go_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return go_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return go_->GetComponentInParent<T>();
}

}  // namespace ash
