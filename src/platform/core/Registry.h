#pragma once
// The reflection registry: every component type declares itself once, in its own .cpp, with
// ASH_REGISTER: its fields (with what each is for), its operations, and through Use() the codecs of
// other modules (save records, level-file attributes) that are built from the same declaration.
// Templates, configured calls, animation events, the automation runner and the editor read it.
// A .cpp that registers fields also includes platform/core/FieldTraitsJson.h: the JSON readers of
// enumerations, references, lists and structs are compiled there (a missing include shows as an
// undefined FieldTraits<...>::FromJson at link time).
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace ash {

// What a field is for.
enum class FieldUse : uint8_t {
    Data,     // designer data: templates, level files, inspectors (the default)
    Runtime,  // working state: refused by templates, never written to a file, not copied by
              // Instantiate (a copy starts fresh, as a constructed one would); the runner still
              // reads and sets it
    Hidden,   // data that templates may set but that inspectors leave out of their lists
};

// What a saved field does when the file lacks it.
enum class WhenAbsent : uint8_t {
    Fail,   // the file is rejected
    Keep,   // the field keeps its value
    Clear,  // the field goes back to its type's zero value
};

// How a field is declared: `t.Field("hp", &P::hp, Saved("Health").Keep())`, `..., kRuntime)`.
struct FieldUsage {
    FieldUse use = FieldUse::Data;
    const char* savedAs = nullptr;  // attribute name in save records; null: not saved
    WhenAbsent absent = WhenAbsent::Fail;
    const char* onlyWith = nullptr;  // read only when the record has this attribute too
    const char* levelAs = nullptr;   // attribute name in level-file records; null: not in level files

    constexpr FieldUsage Runtime() const { return With(&FieldUsage::use, FieldUse::Runtime); }
    constexpr FieldUsage Keep() const { return With(&FieldUsage::absent, WhenAbsent::Keep); }
    constexpr FieldUsage ClearWhenAbsent() const { return With(&FieldUsage::absent, WhenAbsent::Clear); }
    constexpr FieldUsage OnlyWith(const char* attribute) const {
        return With(&FieldUsage::onlyWith, attribute);
    }
    constexpr FieldUsage InLevel(const char* attribute) const {
        return With(&FieldUsage::levelAs, attribute);
    }

  private:
    template <class M, class V>
    constexpr FieldUsage With(M FieldUsage::*m, V v) const {
        FieldUsage s = *this;
        s.*m = v;
        return s;
    }
};
inline constexpr FieldUsage kRuntime{FieldUse::Runtime};
inline constexpr FieldUsage kHidden{FieldUse::Hidden};
// A field kept in save records under `attribute`; designer data too unless marked Runtime().
constexpr FieldUsage Saved(const char* attribute) {
    FieldUsage s;
    s.savedAs = attribute;
    return s;
}

// A designer field that level-file records may override under `attribute` (absent: the template's value).
constexpr FieldUsage InLevel(const char* attribute) {
    FieldUsage s;
    s.levelAs = attribute;
    return s;
}

// The plain value of a field that files can hold as one attribute (enumerations as their number).
using ScalarValue = std::variant<int32_t, float, bool, std::string, Vec3>;

struct FieldInfo {
    std::string name;
    std::string typeName;
    FieldUse use = FieldUse::Data;
    std::string savedAs;  // empty: not saved
    WhenAbsent absent = WhenAbsent::Fail;
    std::string onlyWith;
    std::string levelAs;  // empty: not in level files
    // Set for fields whose type is a ScalarValue alternative or an enumeration; empty otherwise.
    std::function<ScalarValue(const Component&)> getScalar;
    std::function<void(Component&, const ScalarValue&)> setScalar;
    ScalarValue scalarZero;  // the zero of the alternative getScalar returns
    std::function<std::string(const Component&)> toString;
    std::function<bool(Component&, std::string_view, std::string&)> fromString;
    std::function<bool(Component&, const nlohmann::json&, std::string&)> fromJson;
    std::function<void(const Component&, Component&)> copy;
    std::function<void(Component&, RefVisitor&)> visitRefs;  // empty when the field holds no references
};

struct MethodInfo {
    std::string name;
    std::vector<std::string> paramTypes;
    // Converts the arguments, calls, and writes the result (if any) as text. False with `error` set
    // when an argument does not convert.
    std::function<bool(Component&, std::span<const Arg>, std::string& result, std::string& error)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const TypeInfo* base() const;
    bool IsA(const TypeInfo* other) const;
    // Own fields after the base's; the same for operations.
    const FieldInfo* FindField(std::string_view n) const;
    std::vector<const FieldInfo*> AllFields() const;
    std::vector<const MethodInfo*> FindMethods(std::string_view n) const;
};

class Registry {
  public:
    static Registry& Get();

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index t) const;
    template <class T>
    const TypeInfo* Of() const {
        return Find(typeid(T));
    }
    std::vector<const TypeInfo*> All() const;

    TypeInfo& Add(std::string name, std::type_index type, std::type_index base,
                  std::function<std::unique_ptr<Component>()> create);

    // Calls operation `method` with `args` on `c`; picks the overload whose arity and argument types fit.
    static bool Invoke(Component& c, std::string_view method, std::span<const Arg> args, std::string& result,
                       std::string& error);

  private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

namespace detail {
// A saved field is one attribute: a number, a flag, a text or a vector.
void ReportUnsavable(const std::string& field);
}  // namespace detail

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& t) : t_(t) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member, FieldUsage usage = {}) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldTraits<M>::Name();
        Describe<M>(f, usage);
        f.toString = [member](const Component& c) {
            return FieldTraits<M>::ToString(static_cast<const T&>(c).*member);
        };
        f.fromString = [member](Component& c, std::string_view s, std::string& err) {
            return FieldTraits<M>::FromString(s, static_cast<T&>(c).*member, err);
        };
        if (usage.use == FieldUse::Runtime) {
            f.fromJson = [](Component&, const nlohmann::json&, std::string& err) {
                err = "is run-time state, not data";
                return false;
            };
            f.copy = [](const Component&, Component&) {};
        } else {
            f.fromJson = [member](Component& c, const nlohmann::json& j, std::string& err) {
                return FieldTraits<M>::FromJson(j, static_cast<T&>(c).*member, err);
            };
            f.copy = [member](const Component& s, Component& d) {
                FieldTraits<M>::Copy(static_cast<const T&>(s).*member, static_cast<T&>(d).*member);
            };
            if constexpr (FieldTraits<M>::kHasRefs)
                f.visitRefs = [member](Component& c, RefVisitor& v) {
                    FieldTraits<M>::VisitRefs(static_cast<T&>(c).*member, v);
                };
        }
        if constexpr (kScalar<M>) {
            f.scalarZero = ToScalar(M{});
            f.getScalar = [member](const Component& c) { return ToScalar(static_cast<const T&>(c).*member); };
            f.setScalar = [member](Component& c, const ScalarValue& v) {
                FromScalar(v, static_cast<T&>(c).*member);
            };
        }
        t_.fields.push_back(std::move(f));
        return *this;
    }

    // Plugs another module's codec into this declaration: `t.Use(save::Record(...))`. The extension
    // has `template <class T> void AttachTo(TypeInfo&)`, called here, at registration.
    template <class X>
    TypeBuilder& Use(X&& extension) {
        std::forward<X>(extension).template AttachTo<T>(t_);
        return *this;
    }

    // A field backed by a getter and a setter (transform position, enabled flags).
    template <class V>
    TypeBuilder& Property(std::string name, V (T::*getter)() const, void (T::*setter)(const V&)) {
        return PropertyImpl<V>(
            std::move(name), [getter](const T& o) { return (o.*getter)(); },
            [setter](T& o, const V& v) { (o.*setter)(v); });
    }
    template <class V>
    TypeBuilder& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
        return PropertyImpl<V>(
            std::move(name), [getter](const T& o) { return (o.*getter)(); },
            [setter](T& o, const V& v) { (o.*setter)(v); });
    }
    template <class V, class G, class S>
    TypeBuilder& PropertyImpl(std::string name, G get, S set) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldTraits<V>::Name();
        f.toString = [get](const Component& c) {
            return FieldTraits<V>::ToString(get(static_cast<const T&>(c)));
        };
        f.fromString = [set](Component& c, std::string_view s, std::string& err) {
            V v{};
            if (!FieldTraits<V>::FromString(s, v, err)) return false;
            set(static_cast<T&>(c), v);
            return true;
        };
        f.fromJson = [set](Component& c, const nlohmann::json& j, std::string& err) {
            V v{};
            if (!FieldTraits<V>::FromJson(j, v, err)) return false;
            set(static_cast<T&>(c), v);
            return true;
        };
        f.copy = [get, set](const Component& s, Component& d) {
            set(static_cast<T&>(d), get(static_cast<const T&>(s)));
        };
        t_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class... P>
    TypeBuilder& Method(std::string name, R (T::*fn)(P...)) {
        return MethodImpl<R, P...>(std::move(name),
                                   [fn](T& o, std::decay_t<P>&... a) -> R { return (o.*fn)(a...); });
    }
    template <class R, class... P>
    TypeBuilder& Method(std::string name, R (T::*fn)(P...) const) {
        return MethodImpl<R, P...>(std::move(name),
                                   [fn](T& o, std::decay_t<P>&... a) -> R { return (o.*fn)(a...); });
    }

  private:
    template <class M>
    static constexpr bool kScalar =
        std::is_same_v<M, int32_t> || std::is_same_v<M, float> || std::is_same_v<M, bool> ||
        std::is_same_v<M, std::string> || std::is_same_v<M, Vec3> || std::is_enum_v<M>;
    template <class M>
    static ScalarValue ToScalar(const M& v) {
        if constexpr (std::is_enum_v<M>)
            return static_cast<int32_t>(v);
        else
            return v;
    }
    template <class M>
    static void FromScalar(const ScalarValue& s, M& v) {
        if constexpr (std::is_enum_v<M>) {
            if (auto* i = std::get_if<int32_t>(&s)) v = static_cast<M>(*i);
        } else if (auto* x = std::get_if<M>(&s)) {
            v = *x;
        }
    }
    template <class M>
    static void Describe(FieldInfo& f, const FieldUsage& usage) {
        f.use = usage.use;
        if (usage.levelAs) {
            if constexpr (!kScalar<M>)
                detail::ReportUnsavable(f.name);
            else
                f.levelAs = usage.levelAs;
        }
        if (usage.savedAs) {
            if constexpr (!kScalar<M>) {
                detail::ReportUnsavable(f.name);
            } else {
                f.savedAs = usage.savedAs;
                f.absent = usage.absent;
                if (usage.onlyWith) f.onlyWith = usage.onlyWith;
            }
        }
    }

    template <class R, class... P, class F>
    TypeBuilder& MethodImpl(std::string name, F call) {
        MethodInfo m;
        m.name = std::move(name);
        (m.paramTypes.push_back(FieldTraits<std::decay_t<P>>::Name()), ...);
        m.invoke = [call](Component& c, std::span<const Arg> args, std::string& result, std::string& error) {
            if (args.size() != sizeof...(P)) {
                error = "takes " + std::to_string(sizeof...(P)) + " argument(s), got " +
                        std::to_string(args.size());
                return false;
            }
            return InvokeWith<R, P...>(static_cast<T&>(c), call, args, result, error,
                                       std::index_sequence_for<P...>{});
        };
        t_.methods.push_back(std::move(m));
        return *this;
    }

    template <class R, class... P, class F, size_t... I>
    static bool InvokeWith(T& o, F& call, [[maybe_unused]] std::span<const Arg> args, std::string& result,
                           [[maybe_unused]] std::string& error, std::index_sequence<I...>) {
        std::tuple<std::decay_t<P>...> values{};
        bool ok = true;
        ((ok = ok && FieldTraits<std::decay_t<P>>::FromArg(args[I], std::get<I>(values), error)), ...);
        if (!ok) return false;
        if constexpr (std::is_void_v<R>) {
            call(o, std::get<I>(values)...);
        } else {
            result = FieldTraits<std::decay_t<R>>::ToString(call(o, std::get<I>(values)...));
        }
        return true;
    }

    TypeInfo& t_;
};

namespace detail {
template <class T, class Base>
bool RegisterType(const char* name, void (*fill)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>);
    std::function<std::unique_ptr<Component>()> create;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        create = [] { return std::make_unique<T>(); };
    TypeInfo& info = Registry::Get().Add(
        name, typeid(T),
        std::is_same_v<T, Base> ? std::type_index(typeid(void)) : std::type_index(typeid(Base)), create);
    TypeBuilder<T> b(info);
    fill(b);
    return true;
}
}  // namespace detail

}  // namespace ash

// Registers component `Type` (derived from `Base`) with everything listed in the body, the one
// declaration of the component:
//   ASH_REGISTER(Door, Component) {
//       t.Field("speed", &Door::speed, InLevel("DoorSpeed"));         // designer data
//       t.Field("open", &Door::open, Saved("DoorOpened").Runtime());  // saved working state
//       t.Field("travel", &Door::travel, kRuntime);                   // working state
//       t.Method("Open", &Door::Open);
//       t.Use(save::Fields("InteractObject", 150));  // after the monitor (100), before the chest (200)
//       t.Use(level::Fields(7));                     // after the chest (3), before the lamp (8)
//   }
#define ASH_REGISTER(Type, Base)                                         \
    static void AshFill_##Type(::ash::TypeBuilder<Type>& t);             \
    [[maybe_unused]] static const bool ash_registered_##Type =           \
        ::ash::detail::RegisterType<Type, Base>(#Type, &AshFill_##Type); \
    static void AshFill_##Type([[maybe_unused]] ::ash::TypeBuilder<Type>& t)
