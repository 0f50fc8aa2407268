/*
 * Builds and reshapes the object tree and tells the engine when a change wakes an object or puts
 * it to sleep. An object is owned by one list, its parent's children_ or its scene's roots_, and
 * moves by passing that unique_ptr along. Structural changes first settle the parent link, the
 * list and the scene pointers, and only then call the engine, because the liveness tests read
 * those fields. Components added to a live, active object are woken on the spot.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Registry.h"

#include <algorithm>

namespace ash {

// The Transform is stored directly instead of through AddComponent, so it is the first component
// and transform_ is valid before anything else can be added.
GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<Transform>();
    t->go_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

// A vector does not promise an order for destroying its elements, so the components are popped one
// by one. The Transform was added first and therefore goes last, after the children and the other
// components.
GameObject::~GameObject() {
    // Children first, then components in reverse order of addition.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string n, GameObject* parent) {
    // The parent's scene wins over the active one, so a child of an object in the persistent scene
    // is created there too.
    if (parent && parent->scene_) return parent->scene_->CreateObject(std::move(n), parent);
    return Engine::Get().activeScene().CreateObject(std::move(n), parent);
}

GameObject* GameObject::Find(std::string_view p) {
    Engine& e = Engine::Get();
    // When both scenes have a match, the active scene's object is returned.
    if (auto* g = e.activeScene().Find(p)) return g;
    return e.persistentScene().Find(p);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        // An inactive object hides its whole subtree, so tagged objects below it are not found.
        if (!g->activeSelf()) return;
        if (g->tag == t) out.push_back(g);
        for (auto& c : g->children()) walk(c.get());
    };
    Engine& e = Engine::Get();
    for (auto& r : e.activeScene().roots()) walk(r.get());
    for (auto& r : e.persistentScene().roots()) walk(r.get());
    return out;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

// False from the moment destruction is pending, while isLiveScene stays true until the object
// leaves the scene.
bool GameObject::isLive() const {
    return scene_ && scene_->live_ && !destroyPending();
}
bool GameObject::isLiveScene() const {
    return scene_ && scene_->live_;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    Engine* e = Engine::Current();
    // Under an inactive parent the object's effective state does not change, so only the flag is
    // stored and the engine is not called.
    bool live = e && isLive() && parentActive;
    // Deactivation runs before the flag is cleared and activation after it is set, so the engine
    // sees activeSelf_ as true in both calls.
    if (!value && live) e->DeactivateTree(this);
    activeSelf_ = value;
    if (value && live) e->ActivateTree(this);
}

int GameObject::siblingIndex() const {
    // With neither parent nor scene the object's own children stand in as a list that cannot
    // contain it, and the result is 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

// Needs a parent or a scene, since one of their lists is edited.
void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int cur = siblingIndex();
    auto owned = std::move(list[cur]);
    list.erase(list.begin() + cur);
    // The index counts positions after the removal. Moving A to 2 in A, B, C leaves B, C, clamps
    // to 0..2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(owned));
    if (Engine* e = Engine::Current()) e->MarkRunListDirty();
}

// Hands ownership to the caller; dropping the result destroys the object. scene_ is left as it
// was, and SetParent relies on that to find the scene when the new parent is null.
std::unique_ptr<GameObject> GameObject::Detach() {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (scene_)
        list = &scene_->roots_;
    if (!list) return nullptr;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (it->get() == this) {
            auto owned = std::move(*it);
            list->erase(it);
            parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so making an object its own parent is refused as well.
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) {
            Log::Error("SetParent: '{}' cannot become a child of its own descendant", Path());
            return;
        }
    // World values and the active state must be read before Detach, as both depend on the old
    // parent.
    Vec3 wp = transform_->position();
    Quat wr = transform_->rotation();
    Vec3 ws = transform_->lossyScale();
    bool wasActive = activeInHierarchy() && isLive();
    std::unique_ptr<GameObject> owned = Detach();
    if (!owned) return;  // not owned by a tree: nothing to move
    Scene* target = newParent ? newParent->scene_ : scene_;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(owned));
    } else {
        target->roots_.push_back(std::move(owned));
    }
    SetSceneRecursive(target);
    if (worldPositionStays) {
        transform_->SetPosition(wp);
        transform_->SetRotation(wr);
        Vec3 ps = newParent ? newParent->transform_->lossyScale() : Vec3(1);
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. An
        // axis where the parent's scale is 0 cannot be divided and takes the world value.
        transform_->SetLocalScale(
            Vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z));
    }
    transform_->Touch();
    Engine* e = Engine::Current();
    if (e) e->MarkRunListDirty();
    bool nowActive = activeInHierarchy() && isLive();
    // Moving between two active parents in live scenes changes nothing here, so the components are
    // not put to sleep and woken again.
    if (e && wasActive != nowActive) {
        if (nowActive)
            e->ActivateTree(this);
        else
            e->DeactivateTree(this);
    }
}

// `child` must not be null. Its parent and scene are set before the test below, because
// activeInHierarchy and isLive read them.
void GameObject::AttachChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    raw->SetSceneRecursive(scene_);
    Engine* e = Engine::Current();
    if (e && raw->isLive() && raw->activeInHierarchy()) e->ActivateTree(raw);
}

// An empty path returns this object, and ".." above a root gives null. Empty parts are skipped, so
// "A//B" equals "A/B". "../#0" goes to the parent and then to its first child.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // The rest of the path is cut before the branches below, so each `continue` still moves
        // forward.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->parent_;
            continue;
        }
        const GameObject* next = nullptr;
        // A part starting with '#' is read as an index only, so a child whose name starts with '#'
        // cannot be reached by name.
        if (part.front() == '#') {
            int idx;
            if (NumberFormat::ParseInt(part.substr(1), idx) && idx >= 0)
                next = cur->GetChild(static_cast<size_t>(idx));
        } else {
            // Among siblings with the same name the first one wins.
            for (auto& c : cur->children_)
                if (c->name == part) {
                    next = c.get();
                    break;
                }
        }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

// Names need not be unique, so two siblings can share one path.
std::string GameObject::Path() const {
    std::vector<const GameObject*> chain;
    for (const GameObject* g = this; g; g = g->parent_) chain.push_back(g);
    std::string s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s += "/" + (*it)->name;
    return s;
}

GameObject* GameObject::Root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->go_ = this;
    // The component is owned and linked before its callbacks run, so Awake can use its object.
    // `raw` stays valid if Awake adds more components, since the vector moves only the owning
    // pointers.
    components_.push_back(std::move(c));
    Engine* e = Engine::Current();
    if (e && isLive() && activeInHierarchy()) {
        raw->awoken_ = true;
        raw->OnAwakeInternal();
        raw->Awake();
        // Checked after Awake, which may have disabled the component or asked for its destruction.
        if (raw->enabled_ && !raw->destroyPending()) e->EnableComponent(raw);
    }
    return raw;
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    const TypeInfo* t = Registry::Get().Find(typeName);
    if (!t || !t->create) {
        Log::Error("'{}': no component type named '{}'", Path(), typeName);
        return nullptr;
    }
    return AddComponent(t->create());
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    const TypeInfo* want = Registry::Get().Find(typeName);
    for (auto& c : components_) {
        // A registered name matches through IsA, derived types included; an unregistered one falls
        // back to comparing the exact type name.
        if (want) {
            if (const TypeInfo* t = c->typeInfo(); t && t->IsA(want)) return c.get();
        } else if (c->typeName() == typeName) {
            return c.get();
        }
    }
    return nullptr;
}

}  // namespace ash
