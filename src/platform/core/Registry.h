#pragma once
// The reflection registry: every component type declares its fields and callable operations once,
// and templates, configured calls, animation events, the automation runner and the editor use them.
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace ash {

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<std::string(const Component&)> toString;
    std::function<bool(Component&, std::string_view, std::string&)> fromString;
    std::function<bool(Component&, const nlohmann::json&, std::string&)> fromJson;
    std::function<nlohmann::json(const Component&)> toJson;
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

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& t) : t_(t) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldTraits<M>::Name();
        f.toString = [member](const Component& c) {
            return FieldTraits<M>::ToString(static_cast<const T&>(c).*member);
        };
        f.fromString = [member](Component& c, std::string_view s, std::string& err) {
            return FieldTraits<M>::FromString(s, static_cast<T&>(c).*member, err);
        };
        f.fromJson = [member](Component& c, const nlohmann::json& j, std::string& err) {
            return FieldTraits<M>::FromJson(j, static_cast<T&>(c).*member, err);
        };
        f.toJson = [member](const Component& c) {
            return FieldTraits<M>::ToJson(static_cast<const T&>(c).*member);
        };
        f.copy = [member](const Component& s, Component& d) {
            FieldTraits<M>::Copy(static_cast<const T&>(s).*member, static_cast<T&>(d).*member);
        };
        if constexpr (FieldTraits<M>::kHasRefs)
            f.visitRefs = [member](Component& c, RefVisitor& v) {
                FieldTraits<M>::VisitRefs(static_cast<T&>(c).*member, v);
            };
        t_.fields.push_back(std::move(f));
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
        f.toJson = [get](const Component& c) {
            return FieldTraits<V>::ToJson(get(static_cast<const T&>(c)));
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

// Registers component `Type` (derived from `Base`) with the fields and operations listed in the body:
//   ASH_REGISTER(Door, Component) { t.Field("speed", &Door::speed); t.Method("Open", &Door::Open); }
#define ASH_REGISTER(Type, Base)                                         \
    static void AshFill_##Type(::ash::TypeBuilder<Type>& t);             \
    [[maybe_unused]] static const bool ash_registered_##Type =           \
        ::ash::detail::RegisterType<Type, Base>(#Type, &AshFill_##Type); \
    static void AshFill_##Type([[maybe_unused]] ::ash::TypeBuilder<Type>& t)
