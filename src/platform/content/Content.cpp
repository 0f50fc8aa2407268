/*
 * Builds trees of game objects from JSON and keeps each loaded template as a master copy to clone.
 * BuildTree starts a node from a template's clone or an empty object, then applies the node's own
 * values, its overrides and its children, in that order. A nested template goes back through
 * Content::Template, which loads its file by way of BuildNode. References are resolved only once a
 * whole tree stands, because a path may name an object built later. The first error stops a build,
 * and its message carries the place in the file.
 */
#include "platform/content/Content.h"

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace ash {
namespace {

// Templates are held by pointer, so the addresses Template hands out stay good while the map
// grows. The transparent std::less<> lets a string_view be looked up without making a string.
struct Cache {
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates;
    std::set<std::string, std::less<>> failed;    // reported once
    std::set<std::string, std::less<>> building;  // to catch a template that contains itself
};

Cache& C() {
    static Cache c;
    return c;
}

// Slashes inside a name are fine, as in "ui/button". Two dots in a row are refused wherever they
// stand, even in "a..b".
bool ValidTemplateName(std::string_view n) {
    if (n.empty() || n.front() == '/' || n.find("..") != std::string_view::npos ||
        n.find('\\') != std::string_view::npos)
        return false;
    for (unsigned char ch : n)
        if (ch < 0x20) return false;
    return true;
}

// Resolves paths written in data.
class PathResolver : public RefVisitor {
  public:
    PathResolver(GameObject& root, const Scene* scene) : root_(root), scene_(scene) {}
    bool ResolvesPaths() const override { return true; }
    // Without a scene there is nothing to look up a "/" path in, so it is declined. That is the
    // case while a template file loads; InstantiateTemplate makes its pass with a scene.
    bool Handles(const std::string& path) const override { return !(path.starts_with("/") && !scene_); }
    GameObject* ResolvePath(const std::string& path) override {
        GameObject* g = nullptr;
        if (path.starts_with("/")) {
            // Relies on Handles having turned down "/" paths when scene_ is null.
            g = scene_->Find(path);
            // Objects kept across scene loads live in a scene of their own, so that one is tried
            // second.
            if (!g && Engine::Current()) g = Engine::Get().persistentScene().Find(path);
        } else {
            std::string_view p = path;
            // "." is the root itself, while "./a/b" and "a/b" mean the same child.
            if (p == ".") return &root_;
            if (p.starts_with("./")) p.remove_prefix(2);
            g = root_.FindChild(p);
        }
        // Keeps the first failure only; the walk goes on, so later references are still visited.
        if (!g && error.empty()) error = "reference '" + path + "' names no object";
        return g;
    }
    std::string error;

  private:
    GameObject& root_;
    const Scene* scene_;
};

// Goes through the components of an object before its children, and calls only fields that have a
// visitRefs function. A component without type information is passed over.
void VisitTree(GameObject& g, RefVisitor& v) {
    for (auto& c : g.components()) {
        const TypeInfo* t = c->typeInfo();
        if (!t) continue;
        for (const FieldInfo* f : t->AllFields())
            if (f->visitRefs) f->visitRefs(*c, v);
    }
    for (auto& ch : g.children()) VisitTree(*ch, v);
}

// Where a fault is, for messages: "file: children[1]/components[0].size".
std::string At(const std::string& file, const std::string& path, std::string_view field = {}) {
    return jsonread::Place(file, path, field);
}
// Joins without a leading slash at the root: "" and "children[1]" give "children[1]", and adding
// "components[0]" gives "children[1]/components[0]".
std::string Sub(const std::string& path, const std::string& part) {
    return path.empty() ? part : path + "/" + part;
}

// Writes field by field, so a failure leaves the earlier fields and components changed. That does
// no harm in BuildTree, which drops the whole tree on any error.
bool ApplyComponents(GameObject& go, const nlohmann::json& list, bool merge, const std::string& file,
                     const std::string& path, std::string& error) {
    if (!list.is_array()) {
        error = At(file, path, "components") + ": must be a list";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& cj = list[i];
        std::string here = Sub(path, "components[" + std::to_string(i) + "]");
        // "component" names the type where the component has a field called "type" (lights, images).
        const char* typeKey = jsonread::Member(cj, "component") ? "component" : "type";
        std::string type;
        if (!cj.is_object() || !jsonread::Required(cj, typeKey, type, error)) {
            error = At(file, here) + ": a component needs a \"type\" (a type name)";
            return false;
        }
        const TypeInfo* ti = Registry::Get().Find(type);
        if (!ti || !ti->create) {
            error = At(file, here) + ": no component type named '" + type + "'";
            return false;
        }
        Component* c = nullptr;
        // An object already has its transform, so a "Transform" entry edits that one and never
        // adds another.
        if (type == "Transform") c = &go.transform();
        // When merging, the first component of exactly this type takes the fields. Two entries of
        // one type therefore both change the same component, where without merging each would add
        // its own.
        if (!c && merge)
            for (auto& existing : go.components())
                if (existing->typeInfo() == ti) {
                    c = existing.get();
                    break;
                }
        if (!c) c = go.AddComponent(ti->create());
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            // Only the key that named the type is skipped. When that was "component", a "type" key
            // is read as an ordinary field below.
            if (it.key() == typeKey) continue;
            const FieldInfo* f = ti->FindField(it.key());
            // An unknown key is an error, so a misspelt field is reported instead of silently
            // keeping its default.
            if (!f) {
                error = At(file, here) + ": '" + type + "' has no field '" + it.key() + "'";
                return false;
            }
            std::string err;
            bool ok = false;
            try {
                ok = f->fromJson(*c, it.value(), err);
            } catch (const std::exception& e) {
                err = e.what();  // a reader that does not check its input
            }
            if (!ok) {
                error = At(file, here, it.key()) + ": " + err;
                return false;
            }
        }
    }
    return true;
}

// Serves both a node itself and each of its overrides. The locals start from the object's present
// values, so keys left out keep what the template gave.
bool ApplyCommon(GameObject& go, const nlohmann::json& node, bool merge, const std::string& file,
                 const std::string& path, std::string& error) {
    // Read everything first, so that a bad value changes nothing.
    std::string name = go.name, tag = go.tag;
    int layer = go.layer;
    bool active = go.activeSelf();
    std::string err;
    if (!jsonread::Optional(node, "name", name, err) || !jsonread::Optional(node, "tag", tag, err) ||
        !jsonread::Optional(node, "layer", layer, err) || !jsonread::Optional(node, "active", active, err)) {
        error = At(file, path) + ": " + err;
        return false;
    }
    Vec3 position, rotation, scale;
    const nlohmann::json* t = jsonread::Member(node, "transform");
    // A part stays null when its key is absent. With only "position" written, parts[1] and
    // parts[2] are null, and the rotation and scale are not touched.
    const nlohmann::json* parts[3] = {nullptr, nullptr, nullptr};
    if (t) {
        if (!t->is_object()) {
            error = At(file, path, "transform") + ": must be an object";
            return false;
        }
        const char* names[3] = {"position", "rotation", "scale"};
        Vec3* out[3] = {&position, &rotation, &scale};
        for (int i = 0; i < 3; ++i) {
            parts[i] = jsonread::Member(*t, names[i]);
            if (parts[i] && !FieldTraits<Vec3>::FromJson(*parts[i], *out[i], err)) {
                error = At(file, path, std::string("transform.") + names[i]) + ": " + err;
                return false;
            }
        }
    }
    go.name = name;
    go.tag = tag;
    go.layer = layer;
    // SetActive is called only when the key is written.
    if (jsonread::Member(node, "active")) go.SetActive(active);
    if (parts[0]) go.transform().SetLocalPosition(position);
    if (parts[1]) go.transform().SetLocalEulerAngles(rotation);
    if (parts[2]) go.transform().SetLocalScale(scale);
    // Components come last and are outside the read-first rule: by now the name, layer and
    // transform have changed, even if a component then fails.
    if (const auto* list = jsonread::Member(node, "components"))
        return ApplyComponents(go, *list, merge, file, path, error);
    return true;
}

std::unique_ptr<GameObject> LoadTemplateFile(std::string_view name, std::string& error) {
    std::string file = Content::AssetPath("templates/" + std::string(name) + ".json");
    auto text = files::ReadAll(file);
    if (!text) {
        error = file + ": no such template file";
        return nullptr;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        error = file + ": " + e.what();
        return nullptr;
    }
    std::string err;
    auto root = Content::BuildNode(j, file, "", err);
    if (!root) {
        error = err;
        return nullptr;
    }
    // The file's last name part is used: "ui/button" gives "button". Without a slash rfind returns
    // npos, and adding 1 wraps to 0, so the whole name is taken.
    if (!j.contains("name")) root->name = std::string(name.substr(name.rfind('/') + 1));
    // A template belongs to no scene, hence the null. A relative path must find its object inside
    // the template, or the load fails.
    if (!Content::ResolveReferences(*root, nullptr, err)) {
        error = file + ": " + err;
        return nullptr;
    }
    return root;
}

}  // namespace

// Uses the running engine's assets, or a directory fixed at build time when there is no engine.
std::string Content::AssetPath(std::string_view relative) {
    std::string base = Engine::Current() ? Engine::Get().assetsDir() : std::string(ASH_SOURCE_ASSETS_DIR);
    return files::Join(base, std::string(relative));
}

// Says that a template is cached or that its file exists, not that it loads: for a broken file
// this is true and Template still returns null.
bool Content::HasTemplate(std::string_view name) {
    return ValidTemplateName(name) && (C().templates.count(name) ||
                                       files::Exists(AssetPath("templates/" + std::string(name) + ".json")));
}

// The cache owns the result, which stays valid until ClearCache. Callers clone it with CloneTree
// and leave the master as it is.
const GameObject* Content::Template(std::string_view name) {
    auto& c = C();
    if (auto it = c.templates.find(name); it != c.templates.end()) return it->second.get();
    if (!ValidTemplateName(name)) {
        Log::Error("template name '{}' is not allowed", name);
        return nullptr;
    }
    // If A contains B and B contains A, the inner request for A finds it in this set and gets
    // null. B then fails, and A after it, instead of recursing without end.
    if (c.building.count(name)) {
        Log::Error("template '{}' contains itself", name);
        return nullptr;
    }
    // A failed name stays failed until ClearCache, even if its file has been corrected since.
    if (c.failed.count(name)) return nullptr;
    c.building.insert(std::string(name));
    std::string error;
    auto root = LoadTemplateFile(name, error);
    // Removed before the result is looked at, so a failed load does not leave the name marked as
    // being built.
    c.building.erase(c.building.find(name));
    if (!root) {
        Log::Error("template '{}' not loaded: {}", name, error);
        c.failed.insert(std::string(name));
        return nullptr;
    }
    auto* raw = root.get();
    c.templates.emplace(std::string(name), std::move(root));
    return raw;
}

// Destroys the masters, so pointers from Template must not be used afterwards. Failed templates
// get another try.
void Content::ClearCache() {
    C().templates.clear();
    C().failed.clear();
}

namespace {
// Deeper trees are refused rather than allowed to exhaust the stack.
constexpr int kMaxDepth = 256;

std::unique_ptr<GameObject> BuildTree(const nlohmann::json& node, const std::string& file,
                                      const std::string& path, int depth, std::string& error) {
    // The root is at depth 0 and each level of children adds 1, so depth 256 is still built and
    // 257 is refused.
    if (depth > kMaxDepth) {
        error = At(file, path) + ": objects nested deeper than " + std::to_string(kMaxDepth);
        return nullptr;
    }
    if (!node.is_object()) {
        error = At(file, path) + ": an object node must be a JSON object";
        return nullptr;
    }
    std::unique_ptr<GameObject> go;
    const nlohmann::json* tj = jsonread::Member(node, "template");
    if (tj) {
        std::string tname, err;
        if (!jsonread::Read(*tj, tname, err)) {
            error = At(file, path, "template") + ": " + err;
            return nullptr;
        }
        const GameObject* t = Content::Template(tname);
        if (!t) {
            error = At(file, path) + ": template '" + tname + "' is missing or broken (see the log)";
            return nullptr;
        }
        // A copy, so the changes below stay out of the cached template.
        go = CloneTree(*t);
    } else {
        go = std::make_unique<GameObject>("GameObject");
    }
    // Merging is on only for a node with a template: its component entries then adjust the cloned
    // components instead of adding duplicates.
    if (!ApplyCommon(*go, node, tj != nullptr, file, path, error)) return nullptr;
    // Done before the node's own children are attached, so an override path can reach the
    // template's objects but not the new children.
    if (const auto* ov = jsonread::Member(node, "overrides")) {
        if (!ov->is_object()) {
            error = At(file, path, "overrides") + ": must map paths to changes";
            return nullptr;
        }
        for (auto it = ov->begin(); it != ov->end(); ++it) {
            std::string here = Sub(path, "overrides/" + it.key());
            GameObject* target = go->FindChild(it.key());
            if (!target) {
                error = At(file, here) + ": names no object in the template";
                return nullptr;
            }
            if (!it.value().is_object()) {
                error = At(file, here) + ": an override is an object";
                return nullptr;
            }
            // An override takes what ApplyCommon reads: name, tag, layer, active, transform and
            // components. It always merges, since its target already exists.
            if (!ApplyCommon(*target, it.value(), true, file, here, error)) return nullptr;
        }
    }
    if (const auto* ch = jsonread::Member(node, "children")) {
        if (!ch->is_array()) {
            error = At(file, path, "children") + ": must be a list";
            return nullptr;
        }
        for (size_t i = 0; i < ch->size(); ++i) {
            auto child =
                BuildTree((*ch)[i], file, Sub(path, "children[" + std::to_string(i) + "]"), depth + 1, error);
            if (!child) return nullptr;
            // The parent takes ownership only of a child that was built completely.
            go->AttachChild(std::move(child));
        }
    }
    return go;
}
}  // namespace

std::unique_ptr<GameObject> Content::BuildNode(const nlohmann::json& node, const std::string& file,
                                               const std::string& where, std::string& error) {
    // Content must not end the game: whatever a component's reader throws becomes this node's error,
    // and the half-built tree is dropped before anything sees it.
    try {
        return BuildTree(node, file, where, 0, error);
    } catch (const std::exception& e) {
        error = At(file, where) + ": " + e.what();
    } catch (...) {
        error = At(file, where) + ": unknown failure while building";
    }
    return nullptr;
}

// Returns false with the first problem found. An unknown path does not stop the walk, but an
// exception does.
bool Content::ResolveReferences(GameObject& root, const Scene* scene, std::string& error) {
    PathResolver r(root, scene);
    try {
        VisitTree(root, r);
    } catch (const std::exception& e) {
        error = "while resolving references: " + std::string(e.what());
        return false;
    }
    if (!r.error.empty()) {
        error = r.error;
        return false;
    }
    return true;
}

namespace {
GameObject* InstantiateTemplate(std::string_view name, GameObject* parent, const Vec3* position,
                                const Quat* rotation) {
    const GameObject* t = Content::Template(name);
    if (!t) return nullptr;
    std::unique_ptr<GameObject> clone;
    try {
        clone = CloneTree(*t);
    } catch (const std::exception& e) {
        Log::Error("template '{}' not instantiated: {}", name, e.what());
        return nullptr;
    }
    std::string err;
    // An unresolved reference is logged, and the object still enters the scene. This comes before
    // AddToScene, so the references have been handled by the time the object joins.
    if (!Content::ResolveReferences(*clone, &Engine::Get().activeScene(), err))
        Log::Error("template '{}': {}", name, err);
    return AddToScene(std::move(clone), parent, position, rotation);
}
}  // namespace

GameObject* Content::Instantiate(std::string_view name, GameObject* parent) {
    // Null position and rotation tell AddToScene that no placement was given.
    return InstantiateTemplate(name, parent, nullptr, nullptr);
}

GameObject* Content::Instantiate(std::string_view name, const Vec3& position, const Quat& rotation,
                                 GameObject* parent) {
    return InstantiateTemplate(name, parent, &position, &rotation);
}

}  // namespace ash
