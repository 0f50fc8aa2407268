#pragma once
// A change event of an interface control: configured calls (as in CallList) plus code listeners.
// A configured call marked "dynamic": true receives the new value as its argument instead of a fixed one:
//   [{"target": "/UI/Settings", "component": "GameSettings", "method": "SetMusicVolume", "dynamic": true}]
#include "platform/core/CallList.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ash {

namespace detail {
inline Arg ValueArg(bool v) {
    return v;
}
inline Arg ValueArg(int v) {
    return v;
}
inline Arg ValueArg(float v) {
    return v;
}
inline Arg ValueArg(const std::string& v) {
    return v;
}
inline Arg ValueArg(const Vec2& v) {
    return FieldTraits<Vec2>::ToString(v);
}
}  // namespace detail

template <class T>
class ValueCallList {
  public:
    CallList calls;

    int AddListener(std::function<void(T)> f) { return listeners_.Add(std::move(f)); }
    int AddListener(std::function<void()> f) {
        return AddListener(std::function<void(T)>([f = std::move(f)](T) { f(); }));
    }
    void RemoveListener(int id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(const T& value, const Object* owner = nullptr) const {
        const Arg arg = detail::ValueArg(value);
        size_t n = calls.calls.size();
        for (size_t i = 0; i < n && i < calls.calls.size(); ++i)
            RunConfiguredCall(calls.calls[i], owner, &arg);
        listeners_.Call(value);
    }

  private:
    ListenerList<T> listeners_;
};

template <class T>
struct FieldTraits<ValueCallList<T>> {
    using L = FieldTraits<CallList>;
    static constexpr bool kHasRefs = true;
    static std::string Name() { return "calls"; }
    static std::string ToString(const ValueCallList<T>& l) { return L::ToString(l.calls); }
    static bool FromString(std::string_view s, ValueCallList<T>& l, std::string& err) {
        return L::FromString(s, l.calls, err);
    }
    static bool FromJson(const nlohmann::json& j, ValueCallList<T>& l, std::string& err) {
        return L::FromJson(j, l.calls, err);
    }
    template <class J = nlohmann::json>  // compiled only where data is written
    static J ToJson(const ValueCallList<T>& l) {
        return L::ToJson(l.calls);
    }
    static bool FromArg(const Arg&, ValueCallList<T>&, std::string& err) {
        err = "call lists are not arguments";
        return false;
    }
    static void Copy(const ValueCallList<T>& s, ValueCallList<T>& d) { L::Copy(s.calls, d.calls); }
    static void VisitRefs(ValueCallList<T>& l, RefVisitor& v) { L::VisitRefs(l.calls, v); }
};

}  // namespace ash
