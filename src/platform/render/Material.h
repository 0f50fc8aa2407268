#pragma once
// Surface description shared by renderers: assets/materials/<name>.json
//   {"color": "#RRGGBB", "texture": "", "normalMap": "", "tiling": 0, "emissive": [r, g, b],
//    "worldAligned": false, "emissiveTexture": false, "transparent": false, "dissolve": 0,
//    "surface": ""}
// `tiling` > 0 lays the textures over each box face at one repeat per that many metres of the object's
// scaled size (level pieces of any size keep one texel density); 0 uses the mesh's own coordinates.
// `worldAligned` lays them in world space instead, so pieces that stand still line up with their
// neighbours (a wall's trim runs on at the same height); moving objects would slide under them.
// `surface` names what the material is made of for sounds (footsteps play assets/audio/Step_<surface>_N);
// letters and digits only, "" for plain concrete.
// With `emissiveTexture` the glow follows the texture's colour (screens) instead of lighting it evenly.
// Shared materials are loaded once and never changed; a renderer that needs its own values (editor
// highlighting, dissolving enemies) works on an instanced copy.
#include "platform/core/Math.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ash {

class GameObject;

class Material {
  public:
    static constexpr const char* kDissolveAmount = "_DissolveAmount";

    std::string name;
    Color color = Color::White();
    std::string texture;    // relative to assets/textures/ (or assets/ when it has a folder); "" = none
    std::string normalMap;  // tangent-space normals, found like `texture`
    float tiling = 0;
    bool worldAligned = false;
    Vec3 emissive{0, 0, 0};
    bool emissiveTexture = false;
    bool transparent = false;
    std::string surface;

    float GetFloat(std::string_view property, float fallback = 0) const;
    void SetFloat(std::string_view property, float value);
    bool HasFloat(std::string_view property) const;
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

    float dissolveAmount() const { return GetFloat(kDissolveAmount); }
    // Changes with every edit, so back ends can tell a material they have seen from a changed one.
    uint64_t revision() const { return revision_; }
    void Touch() { ++revision_; }

    // A copy named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

    // Reads one material from its JSON text; false with `error` on a malformed file.
    static bool Parse(std::string_view json, const std::string& name, Material& out, std::string& error);

  private:
    std::map<std::string, float, std::less<>> floats_;
    uint64_t revision_ = 0;
};

// What an object is made of for sounds: its renderer's first material's `surface`, "" without one.
std::string SurfaceOf(const GameObject& go);

// The shared materials of the running assets folder.
class Materials {
  public:
    // The shared material, loaded on first use. A missing or malformed file logs once and yields the
    // default material, so a typo shows as a grey object rather than a hole.
    static std::shared_ptr<const Material> Get(std::string_view name);
    static std::shared_ptr<const Material> Default();
    static bool Exists(std::string_view name);
    static void ClearCache();
    // The texture file a material names, or "" when it names none or names an unsafe path.
    static std::string TexturePath(const Material& m) { return TexturePath(m.texture); }
    static std::string NormalMapPath(const Material& m) { return TexturePath(m.normalMap); }
    static std::string TexturePath(const std::string& texture);
};

}  // namespace ash
