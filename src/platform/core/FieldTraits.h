/*
 * Maps a C++ type at compile time to a shared set of static conversions, so generic code can read,
 * print, fill and copy a field through one interface. Lists, references, pointers and structs are
 * built on the traits of what they hold: calls pass down through nested values, and a failure
 * comes back as false with a text in err. A reference read from data holds only a path until
 * VisitRefs runs with a visitor that resolves it. For plain structs, macros generate a table of
 * members, and StructTraits applies each operation across that table.
 */
#pragma once
// How each field type is read from data, shown as text, converted from call arguments and copied.
// The JSON halves of the generic traits are in FieldTraitsJson.h (for .cpp files only).
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/NumberFormat.h"

#include <nlohmann/json_fwd.hpp>

#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace ash {

// An argument to a registered operation: from configured calls, animation events or the runner.
using Arg = std::variant<std::monostate, bool, int, float, std::string, Object*>;
// Serves two purposes: it turns an argument into the value of a text field, and it describes a
// refused argument in the FromArg errors. A change to its wording therefore alters field values as
// well as messages.
std::string ArgToString(const Arg& a);

// Names for enumerations, declared inside namespace ash with ASH_ENUM_NAMES.
template <class E>
struct EnumNames {
    // Stays false for an enumeration without ASH_ENUM_NAMES. The enumeration traits test it with
    // if constexpr, because this primary template has no Get() to call.
    static constexpr bool kHas = false;
};

// Takes one brace pair per name, as in ASH_ENUM_NAMES(Mode, {0, "Off"}, {1, "On"}); __VA_ARGS__
// restores the commas inside the braces. The table is a function-local static, so the returned
// span stays valid after the call. The macro must come before the first use of the enumeration's
// traits, since a specialization has to be declared before the primary template would be
// instantiated.
#define ASH_ENUM_NAMES(E, ...)                                                \
    template <>                                                               \
    struct EnumNames<E> {                                                     \
        static constexpr bool kHas = true;                                    \
        static std::span<const std::pair<int, const char*>> Get() {           \
            static const std::pair<int, const char*> names[] = {__VA_ARGS__}; \
            return names;                                                     \
        }                                                                     \
    }

namespace detail {
bool ParseBool(std::string_view s, bool& out);
// The vector helpers work on a bare float array, so one compiled body serves the different vector
// types. n is the N of VectorTraits and must match the number of floats behind the pointer.
std::string JoinVector(const float* v, int n);
bool SplitVector(std::string_view s, float* out, int n, std::string& err);
bool JsonVector(const nlohmann::json& j, float* out, int n, std::string& err);
// Out of line so that field code does not instantiate the JSON parser and writer everywhere.
bool ParseJsonText(std::string_view s, nlohmann::json& out, std::string& err);
std::string JsonText(const nlohmann::json& j);  // compact
}  // namespace detail

// Declared but not defined, so a field of an unsupported type fails to compile instead of
// converting wrongly at run time. Enable lets a partial specialization select a whole family of
// types with enable_if.
template <class T, class Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static constexpr bool kHasRefs = false;
    static std::string Name() { return "bool"; }
    static std::string ToString(bool v) { return v ? "true" : "false"; }
    static bool FromString(std::string_view s, bool& v, std::string& err) {
        if (detail::ParseBool(s, v)) return true;
        err = "not a bool: '" + std::string(s) + "'";
        return false;
    }
    static bool FromJson(const nlohmann::json& j, bool& v, std::string& err);
    static nlohmann::json ToJson(bool v);
    // Numbers follow the C rule: 0 is false, and 2 or -1 is true. A string goes through the same
    // parser as text, while a float, an empty argument or an object is refused.
    static bool FromArg(const Arg& a, bool& v, std::string& err) {
        if (auto* b = std::get_if<bool>(&a)) {
            v = *b;
            return true;
        }
        if (auto* i = std::get_if<int>(&a)) {
            v = *i != 0;
            return true;
        }
        if (auto* s = std::get_if<std::string>(&a)) return FromString(*s, v, err);
        err = "expected a bool, got " + ArgToString(a);
        return false;
    }
    static void Copy(const bool& s, bool& d) { d = s; }
};

// One body serves integer, character and floating types, with if constexpr choosing the parser and
// the printer. bool is kept out because it has its own words and rules above.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr bool kHasRefs = false;
    // Width and sign are not told apart: short and unsigned long long both report "int", and
    // double reports "float".
    static std::string Name() { return std::is_floating_point_v<T> ? "float" : "int"; }
    // Character types print as numbers too, because std::to_string has no overload for them and
    // they promote to int: a signed char of 65 gives "65", not "A".
    static std::string ToString(T v) {
        if constexpr (std::is_floating_point_v<T>)
            return NumberFormat::Invariant(v);
        else
            return std::to_string(v);
    }
    // Parses into a wide local first and assigns v only on success, so text that is not a number
    // leaves the old value in place.
    static bool FromString(std::string_view s, T& v, std::string& err) {
        if constexpr (std::is_floating_point_v<T>) {
            double d;
            if (NumberFormat::ParseDouble(s, d)) {
                v = static_cast<T>(d);
                return true;
            }
        } else {
            long long i;
            if (NumberFormat::ParseInt64(s, i)) {
                v = static_cast<T>(i);
                return true;
            }
        }
        err = "not a number: '" + std::string(s) + "'";
        return false;
    }
    static bool FromJson(const nlohmann::json& j, T& v, std::string& err);
    static nlohmann::json ToJson(T v);
    // Alternatives are tried by their stored type, and the value is cast to T: a float argument of
    // 2.9 becomes 2 in an int field, and true becomes 1. Only a string needs parsing, so only
    // there can a number field refuse a value of an accepted type.
    static bool FromArg(const Arg& a, T& v, std::string& err) {
        if (auto* i = std::get_if<int>(&a)) {
            v = static_cast<T>(*i);
            return true;
        }
        if (auto* f = std::get_if<float>(&a)) {
            v = static_cast<T>(*f);
            return true;
        }
        if (auto* b = std::get_if<bool>(&a)) {
            v = *b ? 1 : 0;
            return true;
        }
        if (auto* s = std::get_if<std::string>(&a)) return FromString(*s, v, err);
        err = "expected a number, got " + ArgToString(a);
        return false;
    }
    static void Copy(const T& s, T& d) { d = s; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool kHasRefs = false;
    static std::string Name() { return "enum"; }
    // The first table entry with the value wins, so when two names share a number the earlier one
    // is shown. A value without a name falls through to its digits.
    static std::string ToString(E v) {
        if constexpr (EnumNames<E>::kHas)
            for (auto& [value, name] : EnumNames<E>::Get())
                if (value == static_cast<int>(v)) return name;
        return std::to_string(static_cast<int>(v));
    }
    // Names are compared exactly, including case, before the text is tried as a number. The number
    // path makes the digits from ToString readable again and is the only path for an enumeration
    // without names. A number needs no entry in the table.
    static bool FromString(std::string_view s, E& v, std::string& err) {
        if constexpr (EnumNames<E>::kHas)
            for (auto& [value, name] : EnumNames<E>::Get())
                if (s == name) {
                    v = static_cast<E>(value);
                    return true;
                }
        int i;
        if (NumberFormat::ParseInt(s, i)) {
            v = static_cast<E>(i);
            return true;
        }
        err = "unknown value '" + std::string(s) + "'";
        return false;
    }
    static bool FromJson(const nlohmann::json& j, E& v, std::string& err);
    static nlohmann::json ToJson(E v);
    // Stricter than a number field: a bool or float argument is refused, and only an int or a
    // string is taken.
    static bool FromArg(const Arg& a, E& v, std::string& err) {
        if (auto* i = std::get_if<int>(&a)) {
            v = static_cast<E>(*i);
            return true;
        }
        if (auto* s = std::get_if<std::string>(&a)) return FromString(*s, v, err);
        err = "expected an enumeration value, got " + ArgToString(a);
        return false;
    }
    static void Copy(const E& s, E& d) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static constexpr bool kHasRefs = false;
    static std::string Name() { return "text"; }
    static std::string ToString(const std::string& v) { return v; }
    static bool FromString(std::string_view s, std::string& v, std::string&) {
        v = s;
        return true;
    }
    static bool FromJson(const nlohmann::json& j, std::string& v, std::string& err);
    static nlohmann::json ToJson(const std::string& v);
    static bool FromArg(const Arg& a, std::string& v, std::string& err) {
        // An empty argument or an object has no sensible text value, so both are refused here;
        // otherwise ArgToString would put its description into the field. Bools and numbers are
        // accepted and stored as their text.
        if (std::holds_alternative<std::monostate>(a) || std::holds_alternative<Object*>(a)) {
            err = "expected a text, got " + ArgToString(a);
            return false;
        }
        v = ArgToString(a);
        return true;
    }
    static void Copy(const std::string& s, std::string& d) { d = s; }
};

// Vectors and colours: "x|y|z" as text, [x, y, z] in data.
template <class V, int N>
struct VectorTraits {
    static constexpr bool kHasRefs = false;
    // Views the vector as an array, so V must consist of at least N consecutive floats starting at
    // its own address. A member added in front or a change of element type would break reading,
    // printing and JSON together.
    static float* Ptr(V& v) { return reinterpret_cast<float*>(&v); }
    static const float* Ptr(const V& v) { return reinterpret_cast<const float*>(&v); }
    static std::string ToString(const V& v) { return detail::JoinVector(Ptr(v), N); }
    static bool FromString(std::string_view s, V& v, std::string& err) {
        return detail::SplitVector(s, Ptr(v), N, err);
    }
    // Can be defined in this header, unlike ToJson, because it only passes the JSON value on by
    // reference and the forward declaration is enough for that.
    static bool FromJson(const nlohmann::json& j, V& v, std::string& err) {
        return detail::JsonVector(j, Ptr(v), N, err);
    }
    static nlohmann::json ToJson(const V& v);
    // Arg has no vector alternative, so a vector can only arrive as a string; a single number is
    // refused rather than spread over the components.
    static bool FromArg(const Arg& a, V& v, std::string& err) {
        if (auto* s = std::get_if<std::string>(&a)) return FromString(*s, v, err);
        err = "expected a vector 'x|y|z', got " + ArgToString(a);
        return false;
    }
    static void Copy(const V& s, V& d) { d = s; }
};
// This and the next two specializations add only a name. The conversions are inherited, with N
// fixing how many floats are read and written.
template <>
struct FieldTraits<Vec2> : VectorTraits<Vec2, 2> {
    static std::string Name() { return "vector2"; }
};
template <>
struct FieldTraits<Vec3> : VectorTraits<Vec3, 3> {
    static std::string Name() { return "vector3"; }
};
template <>
struct FieldTraits<Vec4> : VectorTraits<Vec4, 4> {
    static std::string Name() { return "vector4"; }
};

// Replaces only the JSON reader, which hides the inherited one. Text, arguments, copying and JSON
// output still come from VectorTraits with four floats, so a colour is written back as four
// numbers.
template <>
struct FieldTraits<Color> : VectorTraits<Color, 4> {
    static std::string Name() { return "color"; }
    // Data may also write "#RRGGBB" or "#RRGGBBAA"; three numbers mean an opaque colour.
    static bool FromJson(const nlohmann::json& j, Color& v, std::string& err);
};

// Compiled once, in Registry.cpp: fields of these types need no JSON code where they are registered.
extern template struct FieldTraits<short>;
extern template struct FieldTraits<unsigned short>;
extern template struct FieldTraits<int>;
extern template struct FieldTraits<unsigned>;
// long and long long are distinct types even where they have the same size, so each needs its own
// line; the same holds for the unsigned pair.
extern template struct FieldTraits<long>;
extern template struct FieldTraits<unsigned long>;
extern template struct FieldTraits<long long>;
extern template struct FieldTraits<unsigned long long>;
extern template struct FieldTraits<signed char>;
extern template struct FieldTraits<unsigned char>;
extern template struct FieldTraits<float>;
extern template struct FieldTraits<double>;
// The bases are listed rather than FieldTraits<Vec2> and the others, because those are full
// specializations, which are ordinary classes and have nothing left to instantiate.
extern template struct VectorTraits<Vec2, 2>;
extern template struct VectorTraits<Vec3, 3>;
extern template struct VectorTraits<Vec4, 4>;
extern template struct VectorTraits<Color, 4>;

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quat> {
    static constexpr bool kHasRefs = false;
    static std::string Name() { return "rotation"; }
    static std::string ToString(const Quat& q) { return FieldTraits<Vec3>::ToString(math::ToEuler(q)); }
    // The angles are parsed into a local vector, and q is set only when that succeeds, so bad text
    // leaves the rotation unchanged. Callers never give quaternion components: "0|90|0" means 90
    // degrees about the second axis.
    static bool FromString(std::string_view s, Quat& q, std::string& err) {
        Vec3 e;
        if (!FieldTraits<Vec3>::FromString(s, e, err)) return false;
        q = math::Euler(e);
        return true;
    }
    static bool FromJson(const nlohmann::json& j, Quat& q, std::string& err) {
        Vec3 e;
        if (!FieldTraits<Vec3>::FromJson(j, e, err)) return false;
        q = math::Euler(e);
        return true;
    }
    static nlohmann::json ToJson(const Quat& q);
    static bool FromArg(const Arg& a, Quat& q, std::string& err) {
        if (auto* s = std::get_if<std::string>(&a)) return FromString(*s, q, err);
        err = "expected Euler angles 'x|y|z'";
        return false;
    }
    static void Copy(const Quat& s, Quat& d) { d = s; }
};

namespace detail {
// Accepts null, so the result of a path lookup can be passed straight in. GameObject needs its own
// branch because it is the object itself and not a component to search for.
template <class T>
T* PickFrom(GameObject* g) {
    if (!g) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return g;
    else
        return g->GetComponent<T>();
}
// Finds the T meant by an object of another kind: a component stands for its game object, and a
// game object or a component stands for a T on the same object. The result is null when none of
// these applies.
template <class T>
T* FromObject(Object* o) {
    if (!o) return nullptr;
    // The direct cast comes first so that a passed component is kept as it is. Where an object
    // carries two components of type T, a search first could return the other one.
    if (auto* t = dynamic_cast<T*>(o)) return t;
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObjectPtr();
    } else {
        if (auto* g = dynamic_cast<GameObject*>(o)) return g->GetComponent<T>();
        if (auto* c = dynamic_cast<Component*>(o)) return c->GetComponent<T>();
    }
    return nullptr;
}
std::string ObjectPath(const Object* o);
GameObject* FindByPath(std::string_view path);
void ReportUnresolved(RefVisitor& v, const std::string& path, const char* what);
}  // namespace detail

// References: a path in data ("./Child" from the template's root, "/_ENGINE_" from the scene root).
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr bool kHasRefs = true;
    static std::string Name() { return "reference"; }
    // A path still waiting to be resolved is shown as written, before the object is looked at,
    // because such a reference has no object to name yet.
    static std::string ToString(const Ref<T>& r) {
        if (r.hasPath()) return r.path();
        return r.get() ? detail::ObjectPath(r.get()) : "null";
    }
    // Looks the object up at once, unlike FromJson, which only stores the path for VisitRefs. The
    // target must therefore exist when the text is read. Empty text and "null" clear the reference
    // and count as success.
    static bool FromString(std::string_view s, Ref<T>& r, std::string& err) {
        if (s == "null" || s.empty()) {
            r = nullptr;
            return true;
        }
        T* t = detail::PickFrom<T>(detail::FindByPath(s));
        if (!t) {
            err = "no object at '" + std::string(s) + "'";
            return false;
        }
        r = t;
        return true;
    }
    static bool FromJson(const nlohmann::json& j, Ref<T>& r, std::string& err);
    static nlohmann::json ToJson(const Ref<T>& r);
    // An object argument goes through FromObject, so a configured call may pass a game object
    // where a component is wanted. A null object or an empty argument clears the reference and
    // still returns true.
    static bool FromArg(const Arg& a, Ref<T>& r, std::string& err) {
        if (auto* o = std::get_if<Object*>(&a)) {
            r = detail::FromObject<T>(*o);
            return true;
        }
        if (auto* s = std::get_if<std::string>(&a)) return FromString(*s, r, err);
        if (std::holds_alternative<std::monostate>(a)) {
            r = nullptr;
            return true;
        }
        err = "expected an object, got " + ArgToString(a);
        return false;
    }
    static void Copy(const Ref<T>& s, Ref<T>& d) { d = s; }
    // Handles the two states of a reference. One that holds a path is resolved to an object; one
    // that holds an object is passed through Map, which lets a visitor redirect it to another
    // object.
    static void VisitRefs(Ref<T>& r, RefVisitor& v) {
        if (r.hasPath()) {
            // A visitor that does not resolve paths, or does not handle this one, leaves the path
            // in place, so a later visitor can still resolve it.
            if (!v.ResolvesPaths() || !v.Handles(r.path())) return;
            // Copied because r is overwritten below, before the report needs the text.
            std::string path = r.path();
            GameObject* g = v.ResolvePath(path);
            r = detail::PickFrom<T>(g);
            // Reported only when the object was found but has no T. When g is null, the reference
            // just becomes null here.
            if (g && !r.get()) detail::ReportUnresolved(v, path, "has no component of the expected type");
        } else if (Object* o = r.getObject()) {
            Object* m = v.Map(o);
            // An object that maps to itself is left untouched. Otherwise FromObject converts the
            // new object to T, as Map returns only an Object.
            if (m != o) r = detail::FromObject<T>(m);
        }
    }
};

// Plain pointers are accepted as operation parameters (objects passed by configured calls).
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    // Pointers have no VisitRefs and are never resolved or remapped, which is why they serve as
    // parameters and FromJson refuses them.
    static constexpr bool kHasRefs = false;
    static std::string Name() { return "object"; }
    static std::string ToString(T* p) { return p ? detail::ObjectPath(p) : "null"; }
    // Goes through a temporary Ref<T> so that pointers and references accept the same texts; p is
    // written only after the lookup succeeds.
    static bool FromString(std::string_view s, T*& p, std::string& err) {
        Ref<T> r;
        if (!FieldTraits<Ref<T>>::FromString(s, r, err)) return false;
        p = r.get();
        return true;
    }
    static bool FromJson(const nlohmann::json&, T*&, std::string& err) {
        err = "pointers are not data";
        return false;
    }
    static nlohmann::json ToJson(T* p);
    static bool FromArg(const Arg& a, T*& p, std::string& err) {
        Ref<T> r;
        if (!FieldTraits<Ref<T>>::FromArg(a, r, err)) return false;
        p = r.get();
        return true;
    }
    static void Copy(T* const& s, T*& d) { d = s; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    using E = FieldTraits<T>;
    // Taken from the element type, so it also carries through nesting: a list of lists of
    // references still counts as holding references.
    static constexpr bool kHasRefs = E::kHasRefs;
    static std::string Name() { return "list of " + E::Name(); }
    // Joins the text of the elements: 1, 2 and 3 give "[1, 2, 3]", and an empty list gives "[]".
    static std::string ToString(const std::vector<T>& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) s += ", ";
            s += E::ToString(v[i]);
        }
        return s + "]";
    }
    static bool FromString(std::string_view s, std::vector<T>& v, std::string& err);
    static bool FromJson(const nlohmann::json& j, std::vector<T>& v, std::string& err);
    static nlohmann::json ToJson(const std::vector<T>& v);
    static bool FromArg(const Arg& a, std::vector<T>& v, std::string& err) {
        if (auto* s = std::get_if<std::string>(&a)) return FromString(*s, v, err);
        err = "expected a list";
        return false;
    }
    // Resizing first makes d match s, so a list of five receiving two elements ends with two.
    // Elements then go through their own Copy, which keeps any special copying rule of the element
    // type. vector<bool> is assigned whole, because its d[i] is a proxy that cannot bind to the
    // bool& that Copy takes.
    static void Copy(const std::vector<T>& s, std::vector<T>& d) {
        if constexpr (std::is_same_v<T, bool>) {
            d = s;
        } else {
            d.resize(s.size());
            for (size_t i = 0; i < s.size(); ++i) E::Copy(s[i], d[i]);
        }
    }
    // The test must be if constexpr: element types without references have no VisitRefs, and a
    // plain if would still have to compile the call.
    static void VisitRefs(std::vector<T>& v, RefVisitor& vis) {
        if constexpr (E::kHasRefs)
            for (auto& e : v) E::VisitRefs(e, vis);
    }
};

// ---- plain structs ---------------------------------------------------------------------------
//
// A plain struct lists its members once, at namespace ash scope after the struct:
//   ASH_STRUCT_FIELDS(FOVKick, FOVIncrease, TimeToIncrease, TimeToDecrease);
// Data writes it as an object keyed by member name; absent keys keep the member's value, unknown
// keys are refused, and a bad member leaves the whole value as it was. Text is the same JSON.
// ASH_STRUCT_FIELDS_SHORT also accepts a bare value for the first member ("text" for an option),
// writes the bare value while the other members are at their defaults, and shows the first member
// as the text.

template <class T>
struct StructMembers;

namespace detail {
// One row of a struct's member table: the key used in data and a pointer to the member. M is kept
// as Type so that code folding over the table can pick the matching FieldTraits.
template <class T, class M>
struct Member {
    const char* name;
    M T::*ptr;
    using Type = M;
};
template <class Tuple>
struct AnyRefs;
template <class... M>
struct AnyRefs<std::tuple<M...>> {
    // True as soon as one member's traits hold references. A nested struct or list reports its own
    // flag, so references deeper down are counted too.
    static constexpr bool value = (FieldTraits<typename M::Type>::kHasRefs || ...);
};
}  // namespace detail

// Shared implementation behind the macros below; T must already have a StructMembers
// specialization. Short selects the form in which the first member can stand for the whole struct.
template <class T, bool Short = false>
struct StructTraits {
    using Members = decltype(StructMembers<T>::Get());
    static constexpr bool kHasRefs = detail::AnyRefs<Members>::value;

    static bool FromJson(const nlohmann::json& j, T& v, std::string& err);
    static nlohmann::json ToJson(const T& v);
    static std::string ToString(const T& v);
    static bool FromString(std::string_view s, T& v, std::string& err);
    static bool FromArg(const Arg& a, T& v, std::string& err) {
        if constexpr (Short) {
            // Starts from a default T, so in the short form an argument sets the first member and
            // puts the others back to their defaults. v is replaced only after the conversion
            // succeeds.
            T out{};
            const auto first = std::get<0>(StructMembers<T>::Get());
            if (!FieldTraits<typename std::decay_t<decltype(first)>::Type>::FromArg(a, out.*first.ptr, err))
                return false;
            v = std::move(out);
            return true;
        } else {
            if (auto* s = std::get_if<std::string>(&a)) return FromString(*s, v, err);
            err = "expected a JSON object, got " + ArgToString(a);
            return false;
        }
    }
    // Copies only the members listed in the macro; a member left out of the list keeps the value
    // it had in d. decay_t removes the const reference from decltype(m), without which ::Type
    // could not be named.
    static void Copy(const T& s, T& d) {
        std::apply(
            [&](const auto&... m) {
                (FieldTraits<typename std::decay_t<decltype(m)>::Type>::Copy(s.*m.ptr, d.*m.ptr), ...);
            },
            StructMembers<T>::Get());
    }
    // Each member is handled in a small lambda called on the spot, because a fold over the comma
    // operator takes expressions and could not contain an if constexpr directly.
    static void VisitRefs(T& v, RefVisitor& vis) {
        std::apply(
            [&](const auto&... m) {
                (([&] {
                     using F = FieldTraits<typename std::decay_t<decltype(m)>::Type>;
                     if constexpr (F::kHasRefs) F::VisitRefs(v.*m.ptr, vis);
                 }()),
                 ...);
            },
            StructMembers<T>::Get());
    }

  private:
    // Tells ToJson whether the bare first value is enough. The listed members after the first must
    // support ==, but only for structs that use the short form, since nothing else calls this.
    static bool RestAtDefault(const T& v) {
        const T d{};
        bool same = true, first = true;
        std::apply(
            [&](const auto&... m) {
                (([&] {
                     // The first member is skipped because its value is written anyway. With
                     // defaults {"", 0}, the value {"Yes", 0} counts as default and {"Yes", 3}
                     // does not.
                     if (!first) same = same && v.*m.ptr == d.*m.ptr;
                     first = false;
                 }()),
                 ...);
            },
            StructMembers<T>::Get());
        return same;
    }
};

// The key comes from the member's spelling through #m, so renaming a member also renames its key,
// and data using the old name is then refused as unknown.
#define ASH_STRUCT_MEMBER_(T, m)               \
    ::ash::detail::Member<T, decltype(T::m)> { \
#m, &T::m                              \
    }
// Forces one more scan, for preprocessors that hand __VA_ARGS__ on as a single argument; without
// it there, the next macro would see the remaining members as one.
#define ASH_STRUCT_EXPAND_(x) x
// Returns its thirteenth argument. The members placed in front push the list of macro names to the
// right, so the one that lands there matches their count.
#define ASH_STRUCT_PICK_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, N, ...) N
// End of the chain. Macros cannot recurse, so there is one per member count, each writing its
// first member and passing the rest to the next smaller one.
#define ASH_STRUCT_M1_(T, a) ASH_STRUCT_MEMBER_(T, a)
#define ASH_STRUCT_M2_(T, a, ...) ASH_STRUCT_MEMBER_(T, a), ASH_STRUCT_EXPAND_(ASH_STRUCT_M1_(T, __VA_ARGS__))
#define ASH_STRUCT_M3_(T, a, ...) ASH_STRUCT_MEMBER_(T, a), ASH_STRUCT_EXPAND_(ASH_STRUCT_M2_(T, __VA_ARGS__))
#define ASH_STRUCT_M4_(T, a, ...) ASH_STRUCT_MEMBER_(T, a), ASH_STRUCT_EXPAND_(ASH_STRUCT_M3_(T, __VA_ARGS__))
#define ASH_STRUCT_M5_(T, a, ...) ASH_STRUCT_MEMBER_(T, a), ASH_STRUCT_EXPAND_(ASH_STRUCT_M4_(T, __VA_ARGS__))
#define ASH_STRUCT_M6_(T, a, ...) ASH_STRUCT_MEMBER_(T, a), ASH_STRUCT_EXPAND_(ASH_STRUCT_M5_(T, __VA_ARGS__))
#define ASH_STRUCT_M7_(T, a, ...) ASH_STRUCT_MEMBER_(T, a), ASH_STRUCT_EXPAND_(ASH_STRUCT_M6_(T, __VA_ARGS__))
#define ASH_STRUCT_M8_(T, a, ...) ASH_STRUCT_MEMBER_(T, a), ASH_STRUCT_EXPAND_(ASH_STRUCT_M7_(T, __VA_ARGS__))
#define ASH_STRUCT_M9_(T, a, ...) ASH_STRUCT_MEMBER_(T, a), ASH_STRUCT_EXPAND_(ASH_STRUCT_M8_(T, __VA_ARGS__))
#define ASH_STRUCT_M10_(T, a, ...) \
    ASH_STRUCT_MEMBER_(T, a), ASH_STRUCT_EXPAND_(ASH_STRUCT_M9_(T, __VA_ARGS__))
#define ASH_STRUCT_M11_(T, a, ...) \
    ASH_STRUCT_MEMBER_(T, a), ASH_STRUCT_EXPAND_(ASH_STRUCT_M10_(T, __VA_ARGS__))
#define ASH_STRUCT_M12_(T, a, ...) \
    ASH_STRUCT_MEMBER_(T, a), ASH_STRUCT_EXPAND_(ASH_STRUCT_M11_(T, __VA_ARGS__))
// With members a, b, c, the names M12 down to M4 fill places 4 to 12, and M3 lands in place 13 and
// is called. Twelve members is the limit; raising it takes a new M macro, another placeholder in
// ASH_STRUCT_PICK_ and another name at the front of this list.
#define ASH_STRUCT_MEMBERS_(T, ...)                                                                     \
    ASH_STRUCT_EXPAND_(ASH_STRUCT_PICK_(__VA_ARGS__, ASH_STRUCT_M12_, ASH_STRUCT_M11_, ASH_STRUCT_M10_, \
                                        ASH_STRUCT_M9_, ASH_STRUCT_M8_, ASH_STRUCT_M7_, ASH_STRUCT_M6_, \
                                        ASH_STRUCT_M5_, ASH_STRUCT_M4_, ASH_STRUCT_M3_, ASH_STRUCT_M2_, \
                                        ASH_STRUCT_M1_)(T, __VA_ARGS__))
// Generates the member table first and the traits second, because StructTraits reads the table
// while its base class is being instantiated. The final semicolon is left to the place of use.
#define ASH_STRUCT_FIELDS_IMPL_(T, Short, ...)                                                       \
    template <>                                                                                      \
    struct StructMembers<T> {                                                                        \
        static constexpr auto Get() { return std::make_tuple(ASH_STRUCT_MEMBERS_(T, __VA_ARGS__)); } \
    };                                                                                               \
    template <>                                                                                      \
    struct FieldTraits<T> : StructTraits<T, Short> {                                                 \
        static std::string Name() { return #T; }                                                     \
    }
#define ASH_STRUCT_FIELDS(T, ...) ASH_STRUCT_FIELDS_IMPL_(T, false, __VA_ARGS__)
#define ASH_STRUCT_FIELDS_SHORT(T, ...) ASH_STRUCT_FIELDS_IMPL_(T, true, __VA_ARGS__)

}  // namespace ash
