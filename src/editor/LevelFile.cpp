/*
 * Turns a level into XML text and back, and turns its records into live objects and back. Parse
 * walks the XML into a LevelDocument and Write does the reverse, so both lean on the same name
 * tables at the top. Capture and Rebuild link records to game objects: each goes through one
 * shared list of component codecs, sorted by order, which must be filled by registration before
 * either runs. Rebuild also looks the template up by bare name through an index that is kept
 * between calls. Reading functions report failure through a false, null or empty result together
 * with an error text that callers prefix with their own context.
 */
#include "editor/LevelFile.h"

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Registry.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

namespace ash::level {

namespace {

// One row ties a container to the XML element of its records and to its plain name.
struct ContainerNames {
    Container c;
    const char* element;
    const char* name;
};
// RecordElement and ContainerName index this table by the enum's value, so the rows must stay in
// the order of Container. A new container needs its row at the matching place.
constexpr ContainerNames kNames[] = {
    {Container::Environment, "EnvironmentObject", "Environment"},
    {Container::Light, "LightObject", "Light"},
    {Container::Roof, "RoofObject", "Roof"},
    {Container::Item, "ItemObject", "Item"},
    {Container::Enemy, "EnemyObject", "Enemy"},
    {Container::Interact, "InteractObject", "Interact"},
    {Container::Technical, "TechnicalObject", "Technical"},
};

// The list is created on the first call, so components can register from static initialisers in
// other source files, whatever order those run in.
std::vector<ComponentAttributes>& Codecs() {
    static std::vector<ComponentAttributes> v;
    return v;
}

// The size test comes first because std::equal is given no end for b and would read past a shorter
// one. The casts matter too: tolower is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Shared by the typed readers: parse decides what is valid, and kind completes the sentence "is
// not ..." in the message. The error is set on failure and left alone on success.
template <class T, class P>
bool ReadRequired(const Attributes& a, std::string_view name, T& v, std::string& error, P parse,
                  const char* kind) {
    const std::string* s = a.Find(name);
    if (!s) {
        error = "attribute \"" + std::string(name) + "\" is missing";
        return false;
    }
    if (!parse(*s, v)) {
        error = "attribute \"" + std::string(name) + "\" is not " + kind + ": '" + *s + "'";
        return false;
    }
    return true;
}

// Absence counts as success and leaves v untouched, so the caller's default stands. A present but
// malformed value still fails.
template <class T, class P>
bool ReadOptional(const Attributes& a, std::string_view name, T& v, std::string& error, P parse,
                  const char* kind) {
    return !a.Has(name) || ReadRequired(a, name, v, error, parse, kind);
}

// The order is relied on: index 0 is the name, and 1 to 6 line up with the six floats in both
// ReadRecord and Write. Reordering it would swap coordinates without any error.
const char* kCommon[] = {"ObjName", "posX", "posY", "posZ", "rotX", "rotY", "rotZ"};

bool IsCommon(std::string_view n) {
    return std::find(std::begin(kCommon), std::end(kCommon), n) != std::end(kCommon);
}

// Far beyond any level: a place or turn beyond it is a damaged value (squared, it overflows the
// physics' floats).
constexpr float kLargestCoordinate = 1e6f;

// The limit is inclusive: "1000000" passes and "1000001" fails. It holds for record places and
// turns and for each part of a triple, while plain component reals just have to be finite.
bool ParseCoordinate(std::string_view s, float& v) {
    return ParseReal(s, v) && std::abs(v) <= kLargestCoordinate;
}

// The container and name are filled in before the numbers are checked, so that Parse can still
// name the record in its message when a coordinate is bad.
bool ReadRecord(const pugi::xml_node& node, Container c, LevelRecord& r, std::string& error) {
    r.container = c;
    Attributes all;
    for (const pugi::xml_attribute& at : node.attributes()) all.Set(at.name(), at.value());
    r.objName = all.Text("ObjName");
    if (r.objName.empty()) {
        error = "attribute \"ObjName\" is missing";
        return false;
    }
    // Same order as kCommon from index 1 on: p[0] receives posX and p[5] receives rotZ.
    float* p[] = {&r.position.x, &r.position.y, &r.position.z, &r.rotation.x, &r.rotation.y, &r.rotation.z};
    for (int i = 0; i < 6; ++i)
        if (!ReadRequired(all, kCommon[i + 1], *p[i], error, ParseCoordinate, "a number within ±1000000"))
            return false;
    // Whatever is not common is kept as text, even if no codec knows the name, so parsing a
    // document and writing it again does not drop it.
    for (auto& [name, value] : all.items())
        if (!IsCommon(name)) r.components.Set(name, value);
    return true;
}

}  // namespace

const char* RecordElement(Container c) {
    return kNames[static_cast<int>(c)].element;
}

const char* ContainerName(Container c) {
    return kNames[static_cast<int>(c)].name;
}

// The match is exact, including case. "Technical", the camera element, is not found here, unlike
// "TechnicalObject".
std::optional<Container> ContainerOfElement(std::string_view element) {
    for (auto& n : kNames)
        if (element == n.element) return n.c;
    return std::nullopt;
}

std::string FormatBool(bool v) {
    return v ? "True" : "False";
}

std::string FormatReal(float v) {
    return NumberFormat::Format(v);
}

std::string FormatTriple(const Vec3& v) {
    return FormatReal(v.x) + "|" + FormatReal(v.y) + "|" + FormatReal(v.z);
}

// Other spellings such as "1" or "yes" are refused, and v then keeps its value.
bool ParseBool(std::string_view s, bool& v) {
    if (EqualsNoCase(s, "true")) {
        v = true;
        return true;
    }
    if (EqualsNoCase(s, "false")) {
        v = false;
        return true;
    }
    return false;
}

bool ParseInt(std::string_view s, int& v) {
    return NumberFormat::ParseInt(s, v);
}

bool ParseReal(std::string_view s, float& v) {
    // The editor never writes NaN or infinities; in a level they only poison the physics and the paths.
    return NumberFormat::ParseFloat(s, v) && std::isfinite(v);
}

// Needs exactly two bars. "1|2" fails at i = 1, where a bar is still expected, and "1|2|3|4" fails
// at i = 2, where none may be left. The parts collect in a local array, so v changes only when all
// three are good.
bool ParseTriple(std::string_view s, Vec3& v) {
    float out[3];
    for (int i = 0; i < 3; ++i) {
        size_t bar = s.find('|');
        if ((bar == std::string_view::npos) != (i == 2)) return false;
        // For the last part bar is npos, and substr then takes everything that remains.
        if (!ParseCoordinate(s.substr(0, bar), out[i])) return false;
        if (i < 2) s.remove_prefix(bar + 1);
    }
    v = {out[0], out[1], out[2]};
    return true;
}

// Names stay unique, and the list keeps the order of first appearance. Setting a, b and then a
// again gives a with its new value, followed by b.
void Attributes::Set(std::string_view name, std::string value) {
    for (auto& [n, v] : items_)
        if (n == name) {
            v = std::move(value);
            return;
        }
    items_.emplace_back(std::string(name), std::move(value));
}

// The pointer leads into the list, so a later Set may invalidate it or change the text behind it.
const std::string* Attributes::Find(std::string_view name) const {
    for (auto& [n, v] : items_)
        if (n == name) return &v;
    return nullptr;
}

// An absent attribute and an empty one look the same here; use Has or Find to tell them apart.
std::string Attributes::Text(std::string_view name) const {
    const std::string* s = Find(name);
    return s ? *s : std::string();
}

bool Attributes::ReadBool(std::string_view name, bool& v, std::string& error) const {
    return ReadRequired(*this, name, v, error, ParseBool, "True or False");
}
bool Attributes::ReadInt(std::string_view name, int& v, std::string& error) const {
    return ReadRequired(*this, name, v, error, ParseInt, "an integer");
}
bool Attributes::ReadReal(std::string_view name, float& v, std::string& error) const {
    return ReadRequired(*this, name, v, error, ParseReal, "a number");
}
bool Attributes::ReadTriple(std::string_view name, Vec3& v, std::string& error) const {
    return ReadRequired(*this, name, v, error, ParseTriple, "three numbers 'x|y|z'");
}
bool Attributes::ReadOptionalBool(std::string_view name, bool& v, std::string& error) const {
    return ReadOptional(*this, name, v, error, ParseBool, "True or False");
}
bool Attributes::ReadOptionalInt(std::string_view name, int& v, std::string& error) const {
    return ReadOptional(*this, name, v, error, ParseInt, "an integer");
}
bool Attributes::ReadOptionalReal(std::string_view name, float& v, std::string& error) const {
    return ReadOptional(*this, name, v, error, ParseReal, "a number");
}

// Inserts behind entries of equal order, so ties keep their registration order. With 3 and 6
// present, 5 lands between them. The insertion can move the entries, so do not register while
// looping over the list.
void RegisterComponentAttributes(ComponentAttributes codec) {
    auto& v = Codecs();
    auto at = std::upper_bound(v.begin(), v.end(), codec.order,
                               [](int o, const ComponentAttributes& c) { return o < c.order; });
    v.insert(at, std::move(codec));
}

// Builds a codec from the type's field descriptions instead of handwritten functions. Both lambdas
// keep a pointer to type, which must therefore outlive the registration, and ask it for its fields
// on each call.
void AttachFields(const TypeInfo& type, int order) {
    ComponentAttributes c;
    c.component = type.name;
    c.order = order;
    const TypeInfo* t = &type;
    c.write = [t](const Component& comp, Attributes& a) {
        for (const FieldInfo* f : t->AllFields()) {
            // An empty levelAs marks a field that does not belong in level files.
            if (f->levelAs.empty()) continue;
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    // The type held by the variant picks the encoding. The last branch takes every
                    // remaining type as a triple, so a new scalar type needs its own branch here
                    // and in the reader below.
                    if constexpr (std::is_same_v<V, int32_t>)
                        a.SetInt(f->levelAs, v);
                    else if constexpr (std::is_same_v<V, float>)
                        a.SetReal(f->levelAs, v);
                    else if constexpr (std::is_same_v<V, bool>)
                        a.SetBool(f->levelAs, v);
                    else if constexpr (std::is_same_v<V, std::string>)
                        a.SetText(f->levelAs, v);
                    else
                        a.SetTriple(f->levelAs, v);
                },
                f->getScalar(comp));
        }
    };
    // Checks every attribute before setting any: a bad record leaves the component as it was.
    c.read = [t](Component& comp, const Attributes& a, std::string& error) {
        std::vector<std::pair<const FieldInfo*, ScalarValue>> staged;
        for (const FieldInfo* f : t->AllFields()) {
            // A missing attribute is not an error: the field keeps what the component already has,
            // which in Rebuild is the value cloned from the template.
            if (f->levelAs.empty() || !a.Has(f->levelAs)) continue;
            // Starting from the current value gives the variant the field's own type, and that
            // type selects the parser below.
            ScalarValue v = f->getScalar(comp);
            bool ok = std::visit(
                [&](auto& x) {
                    using V = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<V, int32_t>)
                        return a.ReadInt(f->levelAs, x, error);
                    else if constexpr (std::is_same_v<V, float>)
                        return a.ReadReal(f->levelAs, x, error);
                    else if constexpr (std::is_same_v<V, bool>)
                        return a.ReadBool(f->levelAs, x, error);
                    else if constexpr (std::is_same_v<V, std::string>)
                        return (x = a.Text(f->levelAs), true);
                    else
                        return a.ReadTriple(f->levelAs, x, error);
                },
                v);
            if (!ok) return false;
            staged.emplace_back(f, std::move(v));
        }
        for (auto& [f, v] : staged) f->setScalar(comp, v);
        return true;
    };
    RegisterComponentAttributes(std::move(c));
}

const std::vector<ComponentAttributes>& RegisteredComponentAttributes() {
    return Codecs();
}

// Emits the camera first, then the records as they stand in the document. CaptureLevel has already
// put them in container order; nothing is sorted here.
std::string Write(const LevelDocument& doc) {
    pugi::xml_document x;
    auto decl = x.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = x.append_child("Level");
    pugi::xml_node tech = root.append_child("Technical");
    tech.append_attribute("Version") = doc.camera.version.c_str();
    // The temporary string may die after this statement because pugixml copies the text it is
    // given.
    tech.append_attribute("CameraPos") = FormatTriple(doc.camera.position).c_str();
    tech.append_attribute("CameraRot") = FormatTriple(doc.camera.rotation).c_str();
    for (const LevelRecord& r : doc.records) {
        pugi::xml_node n = root.append_child(RecordElement(r.container));
        n.append_attribute("ObjName") = r.objName.c_str();
        const float v[] = {r.position.x, r.position.y, r.position.z,
                           r.rotation.x, r.rotation.y, r.rotation.z};
        // The name at i + 1 belongs to v[i], since kCommon starts with ObjName.
        for (int i = 0; i < 6; ++i) n.append_attribute(kCommon[i + 1]) = FormatReal(v[i]).c_str();
        for (auto& [name, value] : r.components.items()) n.append_attribute(name.c_str()) = value.c_str();
    }
    std::ostringstream out;
    x.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

bool Save(const LevelDocument& doc, const std::string& path, std::string* error) {
    return files::WriteAtomic(path, Write(doc), error);
}

// The document is emptied first, so a failed parse cannot leave records of an earlier level in it.
bool Parse(std::string_view xml, LevelDocument& doc, std::string& error) {
    doc = {};
    pugi::xml_document x;
    // The length is passed along, so the view need not end in a null character.
    pugi::xml_parse_result res =
        x.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!res) {
        error = std::string("not a level file: ") + res.description() + " at offset " +
                std::to_string(res.offset);
        return false;
    }
    // Every element in document order; nesting and the root's name are not checked.
    struct Walker : pugi::xml_tree_walker {
        // A local class cannot use the enclosing function's local variables or parameters, so the
        // targets are handed over as pointers before the walk.
        LevelDocument* doc;
        std::string* error;
        bool for_each(pugi::xml_node& node) override {
            // Returning true continues the walk and false ends it, which also becomes the result
            // of Parse.
            if (node.type() != pugi::node_element) return true;
            std::string_view name = node.name();
            // If the element occurs more than once, the last one read sets the camera.
            if (name == "Technical") {
                std::string e;
                Attributes a;
                for (const pugi::xml_attribute& at : node.attributes()) a.Set(at.name(), at.value());
                doc->camera.version = a.Text("Version");
                if (!a.ReadTriple("CameraPos", doc->camera.position, e) ||
                    !a.ReadTriple("CameraRot", doc->camera.rotation, e)) {
                    *error = "Technical: " + e;
                    return false;
                }
                return true;
            }
            auto c = ContainerOfElement(name);
            // Unknown elements are passed over, but their children are still visited. This is how
            // the walk gets through the root to the records.
            if (!c) return true;
            LevelRecord r;
            std::string e;
            // The number in the message counts from one and covers records alone: after two good
            // records, a bad third is reported as "record 3".
            if (!ReadRecord(node, *c, r, e)) {
                *error = "record " + std::to_string(doc->records.size() + 1) + " (" + std::string(name) +
                         " \"" + r.objName + "\"): " + e;
                return false;
            }
            doc->records.push_back(std::move(r));
            return true;
        }
    } walker;
    walker.doc = &doc;
    walker.error = &error;
    return x.traverse(walker);
}

// The document is reset here when the file cannot be read; otherwise Parse does it. So doc does
// not keep its old content in either case.
bool Load(const std::string& path, LevelDocument& doc, std::string& error) {
    auto text = files::ReadAll(path);
    if (!text) {
        doc = {};
        error = path + ": cannot be read";
        return false;
    }
    if (!Parse(*text, doc, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Component attributes are appended in codec order, not in the order the components sit on the
// object. If two codecs set the same name, the later value wins at the earlier place.
LevelRecord Capture(const GameObject& object, Container container) {
    LevelRecord r;
    r.container = container;
    r.objName = object.name;
    r.position = object.transform().position();
    r.rotation = object.transform().eulerAngles();
    for (const ComponentAttributes& codec : Codecs())
        if (const Component* comp = object.GetComponentByTypeName(codec.component); comp && codec.write)
            codec.write(*comp, r.components);
    return r;
}

// The array is indexed by the value of Container. Only direct children become records; deeper
// objects are not recorded on their own.
LevelDocument CaptureLevel(const std::array<GameObject*, 7>& containers, const LevelCamera& camera) {
    LevelDocument doc;
    doc.camera = camera;
    for (Container c : kContainers) {
        GameObject* g = containers[static_cast<int>(c)];
        if (!g) continue;
        for (auto& child : g->children()) doc.records.push_back(Capture(*child, c));
    }
    return doc;
}

// The index is built on first use and again when the templates folder changes. Template files
// added to the same folder later are not noticed until then.
std::string CatalogueTemplate(std::string_view bareName) {
    if (bareName.empty() || bareName.find('/') != std::string_view::npos || !files::IsSafeFileName(bareName))
        return {};
    static std::string indexedDir;
    // The transparent comparison lets find take a string_view without building a string.
    static std::map<std::string, std::string, std::less<>> index;
    std::string dir = Content::AssetPath("templates");
    if (dir != indexedDir) {
        indexedDir = dir;
        index.clear();
        for (const std::string& file : files::List(dir, "*.json", true)) {
            // The path below the folder, without its extension, becomes the content name:
            // "env/Crate.json" is stored under "Crate" as "env/Crate", while a top-level
            // "Crate.json" gives plain "Crate".
            std::filesystem::path rel = std::filesystem::path(file).lexically_relative(dir);
            std::string stem = rel.stem().string();
            std::string name = (rel.parent_path() / stem).generic_string();
            auto [it, added] = index.emplace(stem, name);
            if (!added && it->second.find('/') != std::string::npos && name.find('/') == std::string::npos)
                it->second = name;  // a template at the top level wins over one in a folder
            else if (!added && name != it->second)
                Log::Warn("templates \"{}\" and \"{}\" share the name \"{}\"; using the first", it->second,
                          name, stem);
        }
    }
    auto it = index.find(bareName);
    return it == index.end() ? std::string() : it->second;
}

// The copy belongs to a local unique_ptr until the very end, so each early return destroys it and
// the container stays unchanged. Keep steps that can fail ahead of AttachChild.
GameObject* Rebuild(const LevelRecord& record, GameObject& container, std::string& error,
                    const Scene* scene) {
    std::string name = CatalogueTemplate(record.objName);
    if (name.empty()) {
        error = "no template \"" + record.objName + "\"";
        return nullptr;
    }
    const GameObject* t = Content::Template(name);
    if (!t) {
        error = "template \"" + record.objName + "\" does not build";
        return nullptr;
    }
    std::unique_ptr<GameObject> copy = CloneTree(*t);
    // The copy takes the bare name, not the content name with its folder, so capturing it later
    // yields the same ObjName.
    copy->name = record.objName;
    // Without a given scene or a running engine, scene stays null and is passed on as such.
    if (!scene && Engine::Current()) scene = &Engine::Get().activeScene();
    if (std::string e; !Content::ResolveReferences(*copy, scene, e)) {
        error = "template \"" + record.objName + "\": " + e;
        return nullptr;
    }
    for (const ComponentAttributes& codec : Codecs()) {
        Component* comp = copy->GetComponentByTypeName(codec.component);
        // A codec whose component is not on this template is skipped, and its attributes in the
        // record are ignored without an error.
        if (!comp || !codec.read) continue;
        if (std::string e; !codec.read(*comp, record.components, e)) {
            error = codec.component + ": " + e;
            return nullptr;
        }
    }
    Transform& tr = copy->transform();
    const Transform& parent = container.transform();
    // Records hold world values, but the copy will hang below the container. With an unrotated,
    // unscaled container at x = 10, a record at x = 12 gets local x = 2.
    tr.SetLocalPosition(parent.InverseTransformPoint(record.position));
    // World rotation is the parent's times the local one, so the parent's inverse has to stand on
    // the left.
    tr.SetLocalRotation(glm::inverse(parent.rotation()) * math::Euler(record.rotation));
    // Taken before the move empties copy. The container owns the object from then on, and the
    // caller gets a non-owning pointer.
    GameObject* raw = copy.get();
    container.AttachChild(std::move(copy));
    return raw;
}

// The letter case of the prefix selects the root folder. "Levels/" needs a running engine for its
// data folder and is refused without one.
std::string ResolveLevelPath(std::string_view reference, std::string& error) {
    std::string_view rest = reference;
    std::string base;
    if (rest.starts_with("levels/")) {
        base = Content::AssetPath("levels");
    } else if (rest.starts_with("Levels/") && Engine::Current()) {
        base = files::Join(Engine::Get().dataDir(), "Levels");
    } else {
        error = "level '" + std::string(reference) + "' is neither under levels/ nor Levels/";
        return {};
    }
    // Both accepted prefixes are seven characters long; another root with a longer or shorter name
    // would need its own length here.
    rest.remove_prefix(7);
    if (!rest.ends_with(".dl")) {
        error = "level '" + std::string(reference) + "' is not a .dl file";
        return {};
    }
    // Checks and joins one part at a time: "levels/a/b.dl" leaves "a/b.dl", which adds "a" and
    // then "b.dl". The part without a slash after it is the last and ends the loop.
    std::string path = base;
    while (true) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (!files::IsSafeFileName(part)) {
            error = "level '" + std::string(reference) + "' has an unsafe part '" + std::string(part) + "'";
            return {};
        }
        path = files::Join(path, std::string(part));
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    // The joined path is tested as a whole too, in addition to the test of each part.
    if (!files::StaysInside(base, path)) {
        error = "level '" + std::string(reference) + "' leads out of its folder";
        return {};
    }
    return path;
}

}  // namespace ash::level
