#pragma once
// The ".dl" level file: an XML document with the editor camera ("Technical") and one record per
// placed object, in container order. The one reader and writer of the format, for the game and the
// editor alike. Components add their own attributes in their registration with level::Record.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ash {

class Scene;

namespace level {

// The seven containers of a level, in the order records are written.
enum class Container { Environment, Light, Roof, Item, Enemy, Interact, Technical };
inline constexpr std::array<Container, 7> kContainers = {
    Container::Environment, Container::Light,    Container::Roof,     Container::Item,
    Container::Enemy,       Container::Interact, Container::Technical};
// "EnvironmentObject", "LightObject", ...
const char* RecordElement(Container c);
// "Environment", "Light", ...
const char* ContainerName(Container c);
std::optional<Container> ContainerOfElement(std::string_view element);

// Value encodings of the format.
std::string FormatBool(bool v);   // "True" / "False"
std::string FormatReal(float v);  // up to seven significant digits, the locale's separator
std::string FormatTriple(const Vec3& v);
bool ParseBool(std::string_view s, bool& v);  // any letter case
bool ParseInt(std::string_view s, int& v);
bool ParseReal(std::string_view s, float& v);
bool ParseTriple(std::string_view s, Vec3& v);

// The component attributes of one record, in file order, values as written.
class Attributes {
  public:
    // Replaces a value in place, or appends the name.
    void Set(std::string_view name, std::string value);
    void SetText(std::string_view name, std::string v) { Set(name, std::move(v)); }
    void SetBool(std::string_view name, bool v) { Set(name, FormatBool(v)); }
    void SetInt(std::string_view name, int v) { Set(name, std::to_string(v)); }
    void SetReal(std::string_view name, float v) { Set(name, FormatReal(v)); }
    void SetTriple(std::string_view name, const Vec3& v) { Set(name, FormatTriple(v)); }

    const std::string* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // Absent text reads as "".
    std::string Text(std::string_view name) const;

    // Required readers: false with `error` naming the attribute when absent or malformed.
    bool ReadBool(std::string_view name, bool& v, std::string& error) const;
    bool ReadInt(std::string_view name, int& v, std::string& error) const;
    bool ReadReal(std::string_view name, float& v, std::string& error) const;
    bool ReadTriple(std::string_view name, Vec3& v, std::string& error) const;
    // Optional readers: an absent attribute leaves `v` and succeeds; a malformed one fails.
    bool ReadOptionalBool(std::string_view name, bool& v, std::string& error) const;
    bool ReadOptionalInt(std::string_view name, int& v, std::string& error) const;
    bool ReadOptionalReal(std::string_view name, float& v, std::string& error) const;

    const std::vector<std::pair<std::string, std::string>>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    bool operator==(const Attributes&) const = default;

  private:
    std::vector<std::pair<std::string, std::string>> items_;
};

struct LevelCamera {
    std::string version;
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};  // Euler degrees
    bool operator==(const LevelCamera&) const = default;
};

struct LevelRecord {
    Container container = Container::Environment;
    std::string objName;  // the template's name
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};  // Euler degrees, as the engine reports them
    Attributes components;
    bool operator==(const LevelRecord&) const = default;
};

struct LevelDocument {
    LevelCamera camera;
    std::vector<LevelRecord> records;  // in file order
    bool operator==(const LevelDocument&) const = default;
};

// How one component type writes and reads its attributes. `order` is its place among the others
// (writers and readers visit components in ascending order, whatever order they registered in).
struct ComponentAttributes {
    std::string component;  // registered type name
    int order = 0;
    std::function<void(const Component&, Attributes&)> write;
    std::function<bool(Component&, const Attributes&, std::string& error)> read;
};
void RegisterComponentAttributes(ComponentAttributes codec);
const std::vector<ComponentAttributes>& RegisteredComponentAttributes();

template <class Write, class Read>
struct RecordCodec {
    int order;
    Write write;
    Read read;
    template <class T>
    void AttachTo(TypeInfo& type) && {
        ComponentAttributes c;
        c.component = type.name;
        c.order = order;
        c.write = [w = std::move(write)](const Component& comp, Attributes& a) {
            w(static_cast<const T&>(comp), a);
        };
        c.read = [r = std::move(read)](Component& comp, const Attributes& a, std::string& error) {
            return r(static_cast<T&>(comp), a, error);
        };
        RegisterComponentAttributes(std::move(c));
    }
};

// A component's attributes in level records, declared in its registration:
//   // After the item chest (3), before the portal (6).
//   t.Use(level::Record(5, [](const LaserCannon& c, level::Attributes& a) { a.SetReal("Delay", c.delay); },
//                       [](LaserCannon& c, const level::Attributes& a, std::string& err) {
//                           return a.ReadOptionalReal("Delay", c.delay, err); }));
// write(const T&, Attributes&); read(T&, const Attributes&, std::string& error) -> bool.
template <class Write, class Read>
RecordCodec<Write, Read> Record(int order, Write write, Read read) {
    return {order, std::move(write), std::move(read)};
}

void AttachFields(const TypeInfo& type, int order);
struct FieldsCodec {
    int order;
    template <class T>
    void AttachTo(TypeInfo& type) && {
        AttachFields(type, order);
    }
};

// The component's InLevel(...) fields as its attributes, in declaration order (base type first).
inline FieldsCodec Fields(int order) {
    return {order};
}

// XML text of a document (UTF-8, indented).
std::string Write(const LevelDocument& doc);
// Written whole (atomically); false with `error` when the file cannot be written.
bool Save(const LevelDocument& doc, const std::string& path, std::string* error = nullptr);

// Visits the elements in document order. On a malformed record it stops there: `doc` keeps what
// came before, `error` says where, and the result is false.
bool Parse(std::string_view xml, LevelDocument& doc, std::string& error);
bool Load(const std::string& path, LevelDocument& doc, std::string& error);

// The catalogue's template store: templates are found by their bare name wherever they sit under
// assets/templates ("Crate" may be "env/Crate"). The content name to instantiate, or "" when none.
std::string CatalogueTemplate(std::string_view bareName);

// A placed object as a record: its name, world position, Euler angles and component attributes.
LevelRecord Capture(const GameObject& object, Container container);
// Every child of the seven containers (null entries are empty), container by container.
LevelDocument CaptureLevel(const std::array<GameObject*, 7>& containers, const LevelCamera& camera);
// The record rebuilt from its template inside `container`, named "ObjName", placed, its component
// attributes read. Null with `error` for an unknown template or a bad attribute (nothing is left
// behind then). References of the copy resolve against `scene` (the running scene when null).
GameObject* Rebuild(const LevelRecord& record, GameObject& container, std::string& error,
                    const Scene* scene = nullptr);

// A level file named by data: "levels/<...>.dl" under the assets, or "Levels/<...>.dl" under the data
// folder. Every part must be a plain file name (no "..", no separators of its own). "" when refused.
std::string ResolveLevelPath(std::string_view reference, std::string& error);

}  // namespace level
}  // namespace ash
