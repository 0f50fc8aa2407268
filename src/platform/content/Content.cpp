#include "platform/content/Content.h"

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace ash {
namespace {

struct Cache {
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates;
    std::set<std::string, std::less<>> failed;    // reported once
    std::set<std::string, std::less<>> building;  // to catch a template that contains itself
};

Cache& C() {
    static Cache c;
    return c;
}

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
    bool Handles(const std::string& path) const override { return !(path.starts_with("/") && !scene_); }
    GameObject* ResolvePath(const std::string& path) override {
        GameObject* g = nullptr;
        if (path.starts_with("/")) {
            g = scene_->Find(path);
            if (!g && Engine::Current()) g = Engine::Get().persistentScene().Find(path);
        } else {
            std::string_view p = path;
            if (p == ".") return &root_;
            if (p.starts_with("./")) p.remove_prefix(2);
            g = root_.FindChild(p);
        }
        if (!g && error.empty()) error = "reference '" + path + "' names no object";
        return g;
    }
    std::string error;

  private:
    GameObject& root_;
    const Scene* scene_;
};

void VisitTree(GameObject& g, RefVisitor& v) {
    for (auto& c : g.components()) {
        const TypeInfo* t = c->typeInfo();
        if (!t) continue;
        for (const FieldInfo* f : t->AllFields())
            if (f->visitRefs) f->visitRefs(*c, v);
    }
    for (auto& ch : g.children()) VisitTree(*ch, v);
}

bool ApplyComponents(GameObject& go, const nlohmann::json& list, bool merge, const std::string& where,
                     std::string& error) {
    if (!list.is_array()) {
        error = where + ": 'components' must be a list";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& cj = list[i];
        std::string at = where + "/components[" + std::to_string(i) + "]";
        // "component" names the type where the component has a field called "type" (lights, images).
        const char* typeKey = cj.is_object() && cj.contains("component") ? "component" : "type";
        if (!cj.is_object() || !cj.contains(typeKey) || !cj[typeKey].is_string()) {
            error = at + ": a component needs a \"type\"";
            return false;
        }
        std::string type = cj[typeKey].get<std::string>();
        const TypeInfo* ti = Registry::Get().Find(type);
        if (!ti || !ti->create) {
            error = at + ": no component type named '" + type + "'";
            return false;
        }
        Component* c = nullptr;
        if (type == "Transform") c = &go.transform();
        if (!c && merge)
            for (auto& existing : go.components())
                if (existing->typeInfo() == ti) {
                    c = existing.get();
                    break;
                }
        if (!c) c = go.AddComponent(ti->create());
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            if (it.key() == typeKey) continue;
            const FieldInfo* f = ti->FindField(it.key());
            if (!f) {
                error = at + ": '" + type + "' has no field '" + it.key() + "'";
                return false;
            }
            std::string err;
            if (!f->fromJson(*c, it.value(), err)) {
                error = at + "." + it.key() + ": " + err;
                return false;
            }
        }
    }
    return true;
}

bool ApplyCommon(GameObject& go, const nlohmann::json& node, bool merge, const std::string& where,
                 std::string& error) {
    try {
        if (node.contains("name")) go.name = node["name"].get<std::string>();
        if (node.contains("tag")) go.tag = node["tag"].get<std::string>();
        if (node.contains("layer")) go.layer = node["layer"].get<int>();
        if (node.contains("active")) go.SetActive(node["active"].get<bool>());
        if (node.contains("transform")) {
            const auto& t = node["transform"];
            std::string err;
            Vec3 v;
            if (t.contains("position")) {
                if (!FieldTraits<Vec3>::FromJson(t["position"], v, err))
                    throw std::runtime_error("position: " + err);
                go.transform().SetLocalPosition(v);
            }
            if (t.contains("rotation")) {
                if (!FieldTraits<Vec3>::FromJson(t["rotation"], v, err))
                    throw std::runtime_error("rotation: " + err);
                go.transform().SetLocalEulerAngles(v);
            }
            if (t.contains("scale")) {
                if (!FieldTraits<Vec3>::FromJson(t["scale"], v, err))
                    throw std::runtime_error("scale: " + err);
                go.transform().SetLocalScale(v);
            }
        }
    } catch (const std::exception& e) {
        error = where + ": " + e.what();
        return false;
    }
    if (node.contains("components") && !ApplyComponents(go, node["components"], merge, where, error))
        return false;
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
    if (!j.contains("name")) root->name = std::string(name.substr(name.rfind('/') + 1));
    if (!Content::ResolveReferences(*root, nullptr, err)) {
        error = file + ": " + err;
        return nullptr;
    }
    return root;
}

}  // namespace

std::string Content::AssetPath(std::string_view relative) {
    std::string base = Engine::Current() ? Engine::Get().assetsDir() : std::string(ASH_SOURCE_ASSETS_DIR);
    return files::Join(base, std::string(relative));
}

bool Content::HasTemplate(std::string_view name) {
    return ValidTemplateName(name) && (C().templates.count(name) ||
                                       files::Exists(AssetPath("templates/" + std::string(name) + ".json")));
}

const GameObject* Content::Template(std::string_view name) {
    auto& c = C();
    if (auto it = c.templates.find(name); it != c.templates.end()) return it->second.get();
    if (!ValidTemplateName(name)) {
        Log::Error("template name '{}' is not allowed", name);
        return nullptr;
    }
    if (c.building.count(name)) {
        Log::Error("template '{}' contains itself", name);
        return nullptr;
    }
    if (c.failed.count(name)) return nullptr;
    c.building.insert(std::string(name));
    std::string error;
    auto root = LoadTemplateFile(name, error);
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

void Content::ClearCache() {
    C().templates.clear();
    C().failed.clear();
}

std::unique_ptr<GameObject> Content::BuildNode(const nlohmann::json& node, const std::string& file,
                                               const std::string& where, std::string& error) {
    std::string at = where.empty() ? file : file + ": " + where;
    if (!node.is_object()) {
        error = at + ": an object node must be a JSON object";
        return nullptr;
    }
    std::unique_ptr<GameObject> go;
    bool fromTemplate = node.contains("template");
    if (fromTemplate) {
        if (!node["template"].is_string()) {
            error = at + ": 'template' must be a name";
            return nullptr;
        }
        std::string tname = node["template"].get<std::string>();
        const GameObject* t = Template(tname);
        if (!t) {
            error = at + ": template '" + tname + "' is missing or broken (see the log)";
            return nullptr;
        }
        go = CloneTree(*t);
    } else {
        go = std::make_unique<GameObject>("GameObject");
    }
    if (!ApplyCommon(*go, node, fromTemplate, at, error)) return nullptr;
    if (node.contains("overrides")) {
        const auto& ov = node["overrides"];
        if (!ov.is_object()) {
            error = at + ": 'overrides' must map paths to changes";
            return nullptr;
        }
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            GameObject* target = go->FindChild(it.key());
            if (!target) {
                error = at + ": override path '" + it.key() + "' names no object in the template";
                return nullptr;
            }
            if (!ApplyCommon(*target, it.value(), true, at + "/overrides/" + it.key(), error)) return nullptr;
        }
    }
    if (node.contains("children")) {
        const auto& ch = node["children"];
        if (!ch.is_array()) {
            error = at + ": 'children' must be a list";
            return nullptr;
        }
        for (size_t i = 0; i < ch.size(); ++i) {
            std::string w = (where.empty() ? "" : where + "/") + "children[" + std::to_string(i) + "]";
            auto child = BuildNode(ch[i], file, w, error);
            if (!child) return nullptr;
            go->AttachChild(std::move(child));
        }
    }
    return go;
}

bool Content::ResolveReferences(GameObject& root, const Scene* scene, std::string& error) {
    PathResolver r(root, scene);
    VisitTree(root, r);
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
    auto clone = CloneTree(*t);
    std::string err;
    if (!Content::ResolveReferences(*clone, &Engine::Get().activeScene(), err))
        Log::Error("template '{}': {}", name, err);
    return AddToScene(std::move(clone), parent, position, rotation);
}
}  // namespace

GameObject* Content::Instantiate(std::string_view name, GameObject* parent) {
    return InstantiateTemplate(name, parent, nullptr, nullptr);
}

GameObject* Content::Instantiate(std::string_view name, const Vec3& position, const Quat& rotation,
                                 GameObject* parent) {
    return InstantiateTemplate(name, parent, &position, &rotation);
}

}  // namespace ash
