/*
 * Supplies the bodies of the generic JSON conversions, and the text conversions of lists and
 * structs that pass through JSON. Reading recurses from a list or struct into its elements or
 * members, and each level puts its index or member name in front of the error, as in "[2]: Speed:
 * expected a number". Lists and struct objects are assembled in a local value and moved into place
 * at the end, so a failure halfway does not leave a mixture. Reading a reference only records its
 * path.
 */
#pragma once
// The JSON side of field traits. Only .cpp files include this: a component's registration (fields
// of enumerations, references, lists and structs convert through it) and code that reads or writes
// data with FieldTraits. Headers include FieldTraits.h, which needs only the JSON declarations.
#include "platform/core/FieldTraits.h"

#include <nlohmann/json.hpp>

namespace ash {

template <class T>
bool FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>>::FromJson(
    const nlohmann::json& j, T& v, std::string& err) {
    // Converts between number kinds, so 2.7 read into an int field gives 2. A quoted number is
    // refused here, although FromArg accepts one.
    if (j.is_number()) {
        v = j.get<T>();
        return true;
    }
    if (j.is_boolean()) {
        v = j.get<bool>() ? 1 : 0;
        return true;
    }
    err = "expected a number";
    return false;
}

template <class T>
nlohmann::json FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>>::ToJson(
    T v) {
    return v;
}

template <class E>
bool FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>>::FromJson(const nlohmann::json& j, E& v,
                                                                   std::string& err) {
    // A number with a fraction part, even 1.0, is not an integer in JSON and is refused. Strings
    // go through FromString, so both a name and digits in quotes work.
    if (j.is_number_integer()) {
        v = static_cast<E>(j.get<int>());
        return true;
    }
    if (j.is_string()) return FromString(j.get<std::string>(), v, err);
    err = "expected an enumeration name or number";
    return false;
}

template <class E>
nlohmann::json FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>>::ToJson(E v) {
    // A value missing from the name table is written as a string of digits, such as "7", which
    // FromJson reads back through the number path of FromString.
    if constexpr (EnumNames<E>::kHas)
        return ToString(v);
    else
        return static_cast<int>(v);
}

template <class V, int N>
nlohmann::json VectorTraits<V, N>::ToJson(const V& v) {
    auto a = nlohmann::json::array();
    for (int i = 0; i < N; ++i) a.push_back(Ptr(v)[i]);
    return a;
}

template <class T>
bool FieldTraits<Ref<T>>::FromJson(const nlohmann::json& j, Ref<T>& r, std::string& err) {
    if (j.is_null()) {
        r = nullptr;
        return true;
    }
    if (!j.is_string()) {
        err = "expected an object path";
        return false;
    }
    // The path is not looked up here, so the target need not exist yet; VisitRefs replaces it with
    // the object later.
    r.setPath(j.get<std::string>());
    return true;
}

template <class T>
nlohmann::json FieldTraits<Ref<T>>::ToJson(const Ref<T>& r) {
    // The path goes first so that a reference not yet resolved is written back as it was read,
    // instead of as null.
    if (r.hasPath()) return r.path();
    if (!r.get()) return nullptr;
    return detail::ObjectPath(r.get());
}

template <class T>
nlohmann::json FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Object, T>>>::ToJson(T* p) {
    // Both branches are made JSON values, because the two sides of ?: need one common type and the
    // null must come out as JSON null.
    return p ? nlohmann::json(detail::ObjectPath(p)) : nlohmann::json(nullptr);
}

template <class T>
bool FieldTraits<std::vector<T>>::FromString(std::string_view s, std::vector<T>& v, std::string& err) {
    nlohmann::json j;
    if (!detail::ParseJsonText(s, j, err)) {
        err = "expected a JSON list";
        return false;
    }
    return FromJson(j, v, err);
}

template <class T>
bool FieldTraits<std::vector<T>>::FromJson(const nlohmann::json& j, std::vector<T>& v, std::string& err) {
    if (!j.is_array()) {
        err = "expected a list";
        return false;
    }
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        // A fresh element each time means that keys absent from a struct element take the struct's
        // defaults, not values from the old list.
        T e{};  // vector<bool> has no element references
        if (!E::FromJson(j[i], e, err)) {
            err = "[" + std::to_string(i) + "]: " + err;
            return false;
        }
        out[i] = std::move(e);
    }
    v = std::move(out);
    return true;
}

template <class T>
nlohmann::json FieldTraits<std::vector<T>>::ToJson(const std::vector<T>& v) {
    auto a = nlohmann::json::array();
    // auto&& also binds to the temporary values that iterating a vector<bool> yields.
    for (auto&& e : v) a.push_back(E::ToJson(e));
    return a;
}

template <class T, bool Short>
bool StructTraits<T, Short>::FromJson(const nlohmann::json& j, T& v, std::string& err) {
    // Starting from the current value is what lets absent keys keep their members.
    T out = v;
    if constexpr (Short) {
        if (!j.is_object()) {
            const auto first = std::get<0>(StructMembers<T>::Get());
            // A bare value changes only the first member and leaves the others as they are, unlike
            // FromString and FromArg, which reset them.
            return FieldTraits<typename std::decay_t<decltype(first)>::Type>::FromJson(j, v.*first.ptr, err);
        }
    }
    if (!j.is_object()) {
        err = "expected an object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false, ok = true;
        std::apply(
            [&](const auto&... m) {
                (([&] {
                     // The return leaves only this member's lambda, so the fold runs on but does
                     // nothing more once the key has matched.
                     if (known || it.key() != m.name) return;
                     known = true;
                     using F = FieldTraits<typename std::decay_t<decltype(m)>::Type>;
                     if (!F::FromJson(it.value(), out.*m.ptr, err)) {
                         err = std::string(m.name) + ": " + err;
                         ok = false;
                     }
                 }()),
                 ...);
            },
            StructMembers<T>::Get());
        // Checked before ok, so a misspelled key stops the read with its name instead of being
        // ignored.
        if (!known) {
            err = "no member '" + it.key() + "'";
            return false;
        }
        if (!ok) return false;
    }
    v = std::move(out);
    return true;
}

template <class T, bool Short>
nlohmann::json StructTraits<T, Short>::ToJson(const T& v) {
    if constexpr (Short) {
        // A struct with defaults {"", 0} and value {"Yes", 0} is written as "Yes"; with {"Yes", 3}
        // the full object follows, holding all listed members.
        if (RestAtDefault(v)) {
            const auto first = std::get<0>(StructMembers<T>::Get());
            return FieldTraits<typename std::decay_t<decltype(first)>::Type>::ToJson(v.*first.ptr);
        }
    }
    nlohmann::json j = nlohmann::json::object();
    std::apply(
        [&](const auto&... m) {
            ((j[m.name] = FieldTraits<typename std::decay_t<decltype(m)>::Type>::ToJson(v.*m.ptr)), ...);
        },
        StructMembers<T>::Get());
    return j;
}

template <class T, bool Short>
std::string StructTraits<T, Short>::ToString(const T& v) {
    if constexpr (Short) {
        const auto first = std::get<0>(StructMembers<T>::Get());
        return FieldTraits<typename std::decay_t<decltype(first)>::Type>::ToString(v.*first.ptr);
    } else {
        return detail::JsonText(ToJson(v));
    }
}

template <class T, bool Short>
bool StructTraits<T, Short>::FromString(std::string_view s, T& v, std::string& err) {
    if constexpr (Short) {
        T out{};
        const auto first = std::get<0>(StructMembers<T>::Get());
        if (!FieldTraits<typename std::decay_t<decltype(first)>::Type>::FromString(s, out.*first.ptr, err))
            return false;
        v = std::move(out);
        return true;
    } else {
        nlohmann::json j;
        // Parsing must succeed before FromJson runs; whichever step fails leaves its own text in
        // err.
        return detail::ParseJsonText(s, j, err) && FromJson(j, v, err);
    }
}

}  // namespace ash
