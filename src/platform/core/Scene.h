#pragma once
#include "platform/core/GameObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

// The object tree of one scene. A scene that is not live (a scene still loading) runs no lifecycle.
class Scene {
  public:
    explicit Scene(std::string name = "", int buildIndex = -1)
        : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool live() const { return live_; }
    // The scene's objects are being destroyed because the scene goes away (a scene change, shutdown).
    bool unloading() const { return unloading_; }

    size_t rootCount() const { return roots_.size(); }
    GameObject* GetRoot(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Takes ownership of a root object (its subtree joins this scene).
    GameObject* AddRoot(std::unique_ptr<GameObject> go);
    // "Name" searches the whole tree depth-first; "A/B/C" or "/A/B/C" is a path from a root.
    GameObject* Find(std::string_view nameOrPath) const;

    template <class T>
    void CollectObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
        for (auto& r : roots_) {
            auto v = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), v.begin(), v.end());
        }
    }

  private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    bool unloading_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace ash
