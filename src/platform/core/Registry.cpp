/*
 * Holds the component type table and the lookups that work by name at run time, plus the text and
 * JSON conversions for field values. Add stores a TypeInfo and indexes it by name and by C++ type;
 * the TypeInfo methods then climb from a type to its base through the type index, one lookup per
 * step. Invoke builds on that climb to pick an overload and call it. The converters report failure
 * by returning false with a message in err, except ParseBool, which has no message.
 */
#include "platform/core/Registry.h"

#include "platform/core/FieldTraitsJson.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <unordered_map>

namespace ash {

Registry& Registry::Get() {
    static Registry r;
    return r;
}

namespace {
// Built on first use, so a call made during another file's static initialisation still finds a
// constructed map.
std::unordered_map<std::string, const TypeInfo*>& ByName() {
    static std::unordered_map<std::string, const TypeInfo*> m;
    return m;
}
std::unordered_map<std::type_index, const TypeInfo*>& ByType() {
    static std::unordered_map<std::type_index, const TypeInfo*> m;
    return m;
}
}  // namespace

TypeInfo& Registry::Add(std::string name, std::type_index type, std::type_index base,
                        std::function<std::unique_ptr<Component>()> create) {
    auto t = std::make_unique<TypeInfo>();
    t->name = std::move(name);
    t->type = type;
    t->baseType = base;
    t->create = std::move(create);
    // The TypeInfo lives on the heap, so this pointer and the returned reference stay valid while
    // types_ grows.
    TypeInfo* raw = t.get();
    types_.push_back(std::move(t));
    // emplace keeps the existing entry: after a duplicate name, lookup by name still gives the
    // first type, while the type index below takes the new one.
    if (!ByName().emplace(raw->name, raw).second)
        Log::Error("Component type '{}' is registered twice", raw->name);
    ByType()[type] = raw;
    return *raw;
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = ByName().find(std::string(name));
    return it == ByName().end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index t) const {
    auto it = ByType().find(t);
    return it == ByType().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

const TypeInfo* TypeInfo::base() const {
    // void as the base type marks the top of a chain. A base that was not registered also gives
    // null, so climbing stops there too.
    if (baseType == std::type_index(typeid(void))) return nullptr;
    return Registry::Get().Find(baseType);
}

// A type counts as its own kind; a null argument gives false.
bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == other) return true;
    return false;
}

// The search starts at the most derived type, so a field there hides one of the same name in a
// base.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base()) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    // The chain was collected derived first; walking it backwards lists base fields before derived
    // ones. Fields sharing a name are all kept.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

// Collects overloads from the whole chain, derived before base, which is the order in which Invoke
// tries them.
std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view n) const {
    std::vector<const MethodInfo*> out;
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& m : t->methods)
            if (m.name == n) out.push_back(&m);
    return out;
}

// Overloads are filtered by argument count, then tried in turn until one accepts the arguments.
// There is no ranking, so when several would accept, the most derived and earliest declared one is
// called.
bool Registry::Invoke(Component& c, std::string_view method, std::span<const Arg> args, std::string& result,
                      std::string& error) {
    const TypeInfo* t = c.typeInfo();
    if (!t) {
        error = "the component's type is not registered";
        return false;
    }
    auto candidates = t->FindMethods(method);
    if (candidates.empty()) {
        error = "'" + t->name + "' has no operation '" + std::string(method) + "'";
        return false;
    }
    std::string firstError;
    for (const MethodInfo* m : candidates) {
        if (m->paramTypes.size() != args.size()) continue;
        // Fresh for each candidate, so a later success leaves the caller's error untouched.
        std::string err;
        if (m->invoke(c, args, result, err)) return true;
        // The first failure is the one reported, which comes from the most derived candidate with
        // the right count.
        if (firstError.empty()) firstError = err;
    }
    // With no message collected, the count is blamed: calling an operation that only takes two
    // arguments with one gives "takes no 1 argument(s)".
    error = firstError.empty() ? "'" + t->name + "." + std::string(method) + "' takes no " +
                                     std::to_string(args.size()) + " argument(s)"
                               : firstError;
    return false;
}

// ---- field helpers ----------------------------------------------------------------------------

std::string ArgToString(const Arg& a) {
    // std::visit needs an overload for each alternative, so a new kind of Arg must be added here
    // to compile.
    struct V {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return NumberFormat::Invariant(f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(Object* o) const { return detail::ObjectPath(o); }
    };
    return std::visit(V{}, a);
}

namespace detail {

bool ParseJsonText(std::string_view s, nlohmann::json& out, std::string& err) {
    // The false turns exceptions off; bad input yields a discarded value instead, which also
    // overwrites out.
    out = nlohmann::json::parse(s, nullptr, false);
    if (out.is_discarded()) {
        err = "expected JSON";
        return false;
    }
    return true;
}

std::string JsonText(const nlohmann::json& j) {
    return j.dump();
}

void ReportUnsavable(const std::string& field) {
    Log::Error("field '{}' is declared for a file, but its type is not a plain value: it is left out", field);
}

// Only these spellings count: "yes" or " true" with a space is refused, and out keeps its value.
bool ParseBool(std::string_view s, bool& out) {
    if (s == "true" || s == "True" || s == "TRUE" || s == "1") {
        out = true;
        return true;
    }
    if (s == "false" || s == "False" || s == "FALSE" || s == "0") {
        out = false;
        return true;
    }
    return false;
}

// The counterpart of SplitVector: (1, 2.5, 3) becomes "1|2.5|3". The bar stays clear of the comma,
// which the number parser reads as a decimal separator.
std::string JoinVector(const float* v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i) s += "|";
        s += NumberFormat::Invariant(v[i]);
    }
    return s;
}

bool SplitVector(std::string_view s, float* out, int n, std::string& err) {
    for (int i = 0; i < n; ++i) {
        auto bar = s.find('|');
        // Without a bar, find gives npos and substr takes all the remaining text, which is how the
        // last number is read.
        std::string_view part = s.substr(0, bar);
        // Parts are written as they are read: "1|x|3" fails with out[0] already set, so callers
        // should ignore out after a false.
        if (!NumberFormat::ParseFloat(part, out[i])) {
            err = "expected " + std::to_string(n) + " numbers as 'a|b|...'";
            return false;
        }
        if (i + 1 < n) {
            if (bar == std::string_view::npos) {
                err = "expected " + std::to_string(n) + " numbers as 'a|b|...'";
                return false;
            }
            s = s.substr(bar + 1);
        } else if (bar != std::string_view::npos) {
            err = "too many numbers";
            return false;
        }
    }
    return true;
}

bool JsonVector(const nlohmann::json& j, float* out, int n, std::string& err) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        err = "expected a list of " + std::to_string(n) + " numbers";
        return false;
    }
    // As in SplitVector, elements before a bad one have already been written when this fails.
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            err = "expected a list of " + std::to_string(n) + " numbers";
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

std::string ObjectPath(const Object* o) {
    if (!o) return "null";
    if (auto* g = dynamic_cast<const GameObject*>(o)) return g->Path();
    // A component is written as its object's path, a colon and its type name; one without an
    // object gives "?".
    if (auto* c = dynamic_cast<const Component*>(o))
        return c->gameObjectPtr() ? c->gameObjectPtr()->Path() + ":" + std::string(c->typeName()) : "?";
    return "?";
}

GameObject* FindByPath(std::string_view path) {
    // Without a running engine the lookup gives null instead of reaching GameObject::Find.
    if (!Engine::Current()) return nullptr;
    return GameObject::Find(path);
}

void ReportUnresolved(RefVisitor& v, const std::string& path, const char* what) {
    (void)v;
    Log::Error("reference '{}' {}", path, what);
}

}  // namespace detail

bool FieldTraits<Color>::FromJson(const nlohmann::json& j, Color& v, std::string& err) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) {
            err = "expected '#RRGGBB' or '#RRGGBBAA'";
            return false;
        }
        if (s[0] != '#') {
            err = "expected '#RRGGBB'";
            return false;
        }
        // Alpha starts at 255, so the six-digit form is opaque.
        unsigned vals[4] = {0, 0, 0, 255};
        // Seven characters give three pairs, nine give four. "#FF8000" reads as 255, 128, 0 and
        // becomes about (1, 0.502, 0, 1).
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            std::string byte = s.substr(1 + i * 2, 2);
            char* end = nullptr;
            unsigned long x = std::strtoul(byte.c_str(), &end, 16);
            // strtoul stops at the first character that is not hexadecimal, so anything left over
            // means a bad pair.
            if (*end) {
                err = "bad colour '" + s + "'";
                return false;
            }
            vals[i] = static_cast<unsigned>(x);
        }
        v = Color(vals[0] / 255.f, vals[1] / 255.f, vals[2] / 255.f, vals[3] / 255.f);
        return true;
    }
    // Three numbers are taken as opaque RGB; any other non-text value goes to the four-component
    // reader, which sets the error.
    if (j.is_array() && j.size() == 3) {
        float rgb[3];
        if (!detail::JsonVector(j, rgb, 3, err)) return false;
        v = Color(rgb[0], rgb[1], rgb[2], 1);
        return true;
    }
    return VectorTraits<Color, 4>::FromJson(j, v, err);
}

// ---- the JSON side of the plain types, compiled once ---------------------------------------

bool FieldTraits<bool>::FromJson(const nlohmann::json& j, bool& v, std::string& err) {
    if (j.is_boolean()) {
        v = j.get<bool>();
        return true;
    }
    // Whole numbers pass, with non-zero as true; a JSON 1.0 is a floating number and is refused.
    if (j.is_number_integer()) {
        v = j.get<int>() != 0;
        return true;
    }
    err = "expected a bool";
    return false;
}

nlohmann::json FieldTraits<bool>::ToJson(bool v) {
    return v;
}

bool FieldTraits<std::string>::FromJson(const nlohmann::json& j, std::string& v, std::string& err) {
    if (j.is_string()) {
        v = j.get<std::string>();
        return true;
    }
    err = "expected a text";
    return false;
}

nlohmann::json FieldTraits<std::string>::ToJson(const std::string& v) {
    return v;
}

// Rotations are written as Euler degrees in [0, 360), so a yaw of -90 is stored as 270, within
// rounding.
nlohmann::json FieldTraits<Quat>::ToJson(const Quat& q) {
    return FieldTraits<Vec3>::ToJson(math::ToEuler(q));
}

// Explicit instantiation emits the members of these templates here. A further type whose member
// definitions are not visible where it is used needs its own line to link.
template struct FieldTraits<short>;
template struct FieldTraits<unsigned short>;
template struct FieldTraits<int>;
template struct FieldTraits<unsigned>;
template struct FieldTraits<long>;
template struct FieldTraits<unsigned long>;
template struct FieldTraits<long long>;
template struct FieldTraits<unsigned long long>;
template struct FieldTraits<signed char>;
template struct FieldTraits<unsigned char>;
template struct FieldTraits<float>;
template struct FieldTraits<double>;
template struct VectorTraits<Vec2, 2>;
template struct VectorTraits<Vec3, 3>;
template struct VectorTraits<Vec4, 4>;
template struct VectorTraits<Color, 4>;

}  // namespace ash
