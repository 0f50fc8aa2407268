#pragma once
// Templates: named object trees in assets/templates/<Name>.json, built once and copied on demand.
//
// An object node:
//   {"name": "Door", "tag": "Door", "layer": 0, "active": true,
//    "transform": {"position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1]},   (local; rotation in
//    degrees) "components": [{"type": "BoxCollider", "size": [1,2,0.2]}, ...], "children": [ node, ... ]}
// A node may instead name a template: {"template": "Crate", "name": "Crate 2", "transform": {...},
//    "components": [{"type": "Crate", "hp": 5}]      (fields of the first component of that type; added if
//    absent) "overrides": {"Lid/Hinge": {"active": false, "components": [...]}},   (by path inside the
//    template) "children": [ extra nodes ]}
// A component with a field named "type" is written {"component": "Light", "type": "Directional", ...}.
// References in component fields are paths: "./A/B" from the root of the template or scene object being
// built, "/X/Y" from the scene root (resolved when the object joins a scene).
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace ash {

class Content {
  public:
    // The cached template (not in any scene), or null with a log line naming the file and the fault.
    static const GameObject* Template(std::string_view name);
    static bool HasTemplate(std::string_view name);
    // A live copy in the running scene (under `parent` when given), references resolved.
    static GameObject* Instantiate(std::string_view templateName, GameObject* parent = nullptr);
    static GameObject* Instantiate(std::string_view templateName, const Vec3& position, const Quat& rotation,
                                   GameObject* parent = nullptr);
    // Builds one object node (detached). `file` and `where` name the place in errors, which also give
    // the object path and the field ("file: children[0]/components[1].size: ..."). Bad data of any kind,
    // a throwing field reader included, comes back as null with `error`; it never throws.
    static std::unique_ptr<GameObject> BuildNode(const nlohmann::json& node, const std::string& file,
                                                 const std::string& where, std::string& error);
    // Resolves relative paths against `root` and, when `scene` is given, "/" paths against it.
    // False with `error` naming the first reference that does not resolve.
    static bool ResolveReferences(GameObject& root, const Scene* scene, std::string& error);
    // assets/<relative>
    static std::string AssetPath(std::string_view relative);
    static void ClearCache();
};

}  // namespace ash
