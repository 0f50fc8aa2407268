/*
 * Builds a scene's object tree and looks objects up in it. A new object goes either under its
 * parent or through AddRoot, which hands it to the scene and, in a live scene, activates it. Find
 * walks the same roots by name or by path.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"

namespace ash {

Scene::~Scene() = default;

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto go = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = go.get();
    if (parent)
        parent->AttachChild(std::move(go));
    else
        AddRoot(std::move(go));
    return raw;
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    raw->parent_ = nullptr;
    // Scene and root list are set before ActivateTree, so code run on activation finds the object
    // already in its scene.
    raw->SetSceneRecursive(this);
    roots_.push_back(std::move(go));
    if (live_ && raw->activeSelf())
        if (Engine* e = Engine::Current()) e->ActivateTree(raw);
    return raw;
}

namespace {
GameObject* FindByName(GameObject* go, std::string_view name) {
    if (go->name == name) return go;
    for (auto& c : go->children())
        if (auto* f = FindByName(c.get(), name)) return f;
    return nullptr;
}
}  // namespace

GameObject* Scene::Find(std::string_view p) const {
    bool rooted = !p.empty() && p.front() == '/';
    if (rooted) p.remove_prefix(1);
    if (p.empty()) return nullptr;
    auto slash = p.find('/');
    if (!rooted && slash == std::string_view::npos) {
        // A plain name: active objects first, as a lookup by name would find them.
        for (auto& r : roots_)
            if (auto* f = FindByName(r.get(), p); f && f->activeInHierarchy()) return f;
        return nullptr;
    }
    std::string_view first = p.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : p.substr(slash + 1);
    for (auto& r : roots_) {
        if (r->name != first) continue;
        if (rest.empty()) return r.get();
        // Root names may repeat: for "/A/B", a root A without a child B is passed over and the
        // next root A tried.
        if (auto* f = r->FindChild(rest)) return f;
    }
    return nullptr;
}

}  // namespace ash
