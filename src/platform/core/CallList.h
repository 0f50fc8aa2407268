#pragma once
// Configured calls: an ordered list of (target, component, operation, fixed argument) that triggers,
// timers, buttons and animations run, plus listeners added from code (not copied, not saved).
#include "platform/core/FieldTraits.h"
#include "platform/core/Signal.h"

#include <functional>
#include <string>
#include <vector>

namespace ash {

struct CallArgument {
    enum class Kind { None, Bool, Int, Float, Text, Object };
    Kind kind = Kind::None;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0;
    std::string textValue;
    Ref<GameObject> objectValue;

    Arg ToArg() const;
};

struct ConfiguredCall {
    Ref<GameObject> target;
    std::string component;  // registered type name, or "GameObject" for SetActive
    std::string method;
    CallArgument argument;
    // Takes the value of the event that runs it (a slider's new value) instead of `argument`.
    bool dynamic = false;
    mutable bool reported = false;
};

class CallList {
  public:
    std::vector<ConfiguredCall> calls;

    // Runs every configured call in order, then the code listeners. `owner` names the list in the log.
    // The calls run from a copy of the list, so a call may edit the list (a trigger that clears itself);
    // the edit counts from the next run. Listeners removed during the run are skipped.
    void Run(const Object* owner = nullptr) const;
    void Invoke() const { Run(nullptr); }
    // Only the configured calls, as Run does them; dynamic ones get `eventValue` when given.
    void RunCalls(const Object* owner, const Arg* eventValue = nullptr) const;

    int AddListener(std::function<void()> f) { return listeners_.Add(std::move(f)); }
    void RemoveListener(int id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Add(GameObject* target, std::string component, std::string method, CallArgument arg = {});

  private:
    Signal<> listeners_;
};

// Runs one call; false (logged once per call) when the target or operation is missing. A dynamic call
// is given `eventValue` when the event has one.
bool RunConfiguredCall(const ConfiguredCall& call, const Object* owner, const Arg* eventValue = nullptr);

template <>
struct FieldTraits<CallList> {
    static constexpr bool kHasRefs = true;
    static std::string Name() { return "calls"; }
    static std::string ToString(const CallList& l);
    static bool FromString(std::string_view s, CallList& l, std::string& err);
    // [{"target": "./Door", "component": "Door", "method": "Open", "float": 1.5}, ...]; "dynamic": true
    // passes the event's value instead of a fixed argument.
    static bool FromJson(const nlohmann::json& j, CallList& l, std::string& err);
    static nlohmann::json ToJson(const CallList& l);
    static bool FromArg(const Arg&, CallList&, std::string& err) {
        err = "call lists are not arguments";
        return false;
    }
    static void Copy(const CallList& s, CallList& d) { d.calls = s.calls; }
    static void VisitRefs(CallList& l, RefVisitor& v) {
        for (auto& c : l.calls) {
            FieldTraits<Ref<GameObject>>::VisitRefs(c.target, v);
            FieldTraits<Ref<GameObject>>::VisitRefs(c.argument.objectValue, v);
        }
    }
};

}  // namespace ash
