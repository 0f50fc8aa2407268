/*
 * Runs configured calls and converts them to and from JSON. A call names its target, component and
 * method as data, so mistakes in them surface when it runs: RunConfiguredCall finds the object,
 * picks the argument and goes through the Registry, or handles SetActive itself. A call that
 * cannot run is logged and skipped, and the calls after it still get their turn. Listeners added
 * from code run after the configured calls and take no part in the JSON.
 */
#include "platform/core/CallList.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

// Only the field chosen by `kind` counts; the others may hold anything. An object reference is
// looked up here, at the time of the call.
Arg CallArgument::ToArg() const {
    switch (kind) {
        case Kind::None:
            return std::monostate{};
        case Kind::Bool:
            return boolValue;
        case Kind::Int:
            return intValue;
        case Kind::Float:
            return floatValue;
        case Kind::Text:
            return textValue;
        case Kind::Object:
            return static_cast<Object*>(objectValue.get());
    }
    return std::monostate{};
}

namespace {
std::string OwnerName(const Object* owner) {
    return owner ? detail::ObjectPath(owner) : "a call list";
}

// Keeps a trigger that fires every frame from flooding the log. The flag is mutable because calls
// run through const references. Nothing here clears it, so a different fault later in the same
// call stays silent too.
void ReportOnce(const ConfiguredCall& call, const Object* owner, const std::string& what) {
    if (call.reported) return;
    call.reported = true;
    Log::Error("[CallList] {}: call {}.{} skipped: {}", OwnerName(owner), call.component, call.method, what);
}
}  // namespace

bool RunConfiguredCall(const ConfiguredCall& call, const Object* owner, const Arg* eventValue) {
    GameObject* target = call.target.get();
    if (!target) {
        ReportOnce(call, owner,
                   call.target.hasPath() ? "no object at '" + call.target.path() + "'" : "no target object");
        return false;
    }
    // A dynamic call run without an event value falls back to its fixed argument; CallList::Run is
    // such a case, as it passes none.
    const bool useEvent = call.dynamic && eventValue;
    Arg arg = useEvent ? *eventValue : call.argument.ToArg();
    std::span<const Arg> args;
    // The span points at the local `arg`, which must live until Invoke returns. Kind None gives an
    // empty span, so the method is called with no arguments rather than with one empty one.
    if (useEvent || call.argument.kind != CallArgument::Kind::None) args = std::span<const Arg>(&arg, 1);
    // GameObject is not a component, so it cannot be found by type name and is served here.
    // SetActive without an argument ends in the same report as an unknown operation.
    if (call.component == "GameObject") {
        if (call.method == "SetActive" && args.size() == 1) {
            bool v = false;
            std::string err;
            if (!FieldTraits<bool>::FromArg(arg, v, err)) {
                ReportOnce(call, owner, err);
                return false;
            }
            target->SetActive(v);
            return true;
        }
        ReportOnce(call, owner, "GameObject has no operation '" + call.method + "'");
        return false;
    }
    Component* c = target->GetComponentByTypeName(call.component);
    if (!c) {
        ReportOnce(call, owner, "'" + target->Path() + "' has no component '" + call.component + "'");
        return false;
    }
    // The method's result is not used; only success or the error matters.
    std::string result, error;
    if (!Registry::Invoke(*c, call.method, args, result, error)) {
        ReportOnce(call, owner, error);
        return false;
    }
    return true;
}

void CallList::Run(const Object* owner) const {
    // Calls may change this list (a trigger that clears itself): run over a copy of the order.
    size_t n = calls.size();
    for (size_t i = 0; i < n && i < calls.size(); ++i) RunConfiguredCall(calls[i], owner);
    listeners_.Call();
}

// Checks nothing: a wrong component or method name is reported when the call first runs. Calls
// added here are not dynamic.
void CallList::Add(GameObject* target, std::string component, std::string method, CallArgument arg) {
    ConfiguredCall c;
    c.target = target;
    c.component = std::move(component);
    c.method = std::move(method);
    c.argument = std::move(arg);
    calls.push_back(std::move(c));
}

std::string FieldTraits<CallList>::ToString(const CallList& l) {
    return ToJson(l).dump();
}

bool FieldTraits<CallList>::FromString(std::string_view s, CallList& l, std::string& err) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which becomes an
    // ordinary error.
    auto j = nlohmann::json::parse(s, nullptr, false);
    if (j.is_discarded()) {
        err = "expected a JSON list of calls";
        return false;
    }
    return FromJson(j, l, err);
}

bool FieldTraits<CallList>::FromJson(const nlohmann::json& j, CallList& l, std::string& err) {
    if (!j.is_array()) {
        err = "expected a list of calls";
        return false;
    }
    // Calls are gathered here and moved into the list only once all have been read, so an error
    // leaves the old calls as they were.
    std::vector<ConfiguredCall> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        // Puts the entry's index in front: a third call without a method gives "[2]: 'method' is
        // required".
        auto fail = [&](const std::string& m) {
            err = "[" + std::to_string(i) + "]: " + m;
            return false;
        };
        if (!e.is_object()) return fail("expected an object");
        ConfiguredCall c;
        if (e.contains("target")) {
            if (!FieldTraits<Ref<GameObject>>::FromJson(e["target"], c.target, err)) return fail(err);
        } else {
            c.target.setPath(".");
        }
        if (!e.contains("method") || !e["method"].is_string()) return fail("'method' is required");
        c.method = e["method"].get<std::string>();
        // Without a component the call goes to the object itself: {"method": "SetActive", "bool":
        // false} becomes a Bool argument, and running it deactivates the target.
        c.component = e.value("component", std::string("GameObject"));
        auto& a = c.argument;
        // The first key found in this order decides the kind and the rest are ignored: {"int": 2,
        // "float": 1.5} passes the integer 2. With none of them the kind stays None.
        if (e.contains("bool")) {
            a.kind = CallArgument::Kind::Bool;
            a.boolValue = e["bool"].get<bool>();
        } else if (e.contains("int")) {
            a.kind = CallArgument::Kind::Int;
            a.intValue = e["int"].get<int>();
        } else if (e.contains("float")) {
            a.kind = CallArgument::Kind::Float;
            a.floatValue = e["float"].get<float>();
        } else if (e.contains("text")) {
            a.kind = CallArgument::Kind::Text;
            a.textValue = e["text"].get<std::string>();
        } else if (e.contains("object")) {
            a.kind = CallArgument::Kind::Object;
            if (!FieldTraits<Ref<GameObject>>::FromJson(e["object"], a.objectValue, err)) return fail(err);
        }
        if (e.contains("dynamic")) {
            if (!e["dynamic"].is_boolean()) return fail("'dynamic' must be true or false");
            c.dynamic = e["dynamic"].get<bool>();
        }
        out.push_back(std::move(c));
    }
    l.calls = std::move(out);
    return true;
}

// Writes the keys FromJson reads, with at most one argument key per call. `dynamic` appears only
// when true, since a missing key reads as false.
nlohmann::json FieldTraits<CallList>::ToJson(const CallList& l) {
    auto a = nlohmann::json::array();
    for (auto& c : l.calls) {
        nlohmann::json e;
        e["target"] = FieldTraits<Ref<GameObject>>::ToJson(c.target);
        e["component"] = c.component;
        e["method"] = c.method;
        switch (c.argument.kind) {
            case CallArgument::Kind::None:
                break;
            case CallArgument::Kind::Bool:
                e["bool"] = c.argument.boolValue;
                break;
            case CallArgument::Kind::Int:
                e["int"] = c.argument.intValue;
                break;
            case CallArgument::Kind::Float:
                e["float"] = c.argument.floatValue;
                break;
            case CallArgument::Kind::Text:
                e["text"] = c.argument.textValue;
                break;
            case CallArgument::Kind::Object:
                e["object"] = FieldTraits<Ref<GameObject>>::ToJson(c.argument.objectValue);
                break;
        }
        if (c.dynamic) e["dynamic"] = true;
        a.push_back(std::move(e));
    }
    return a;
}

}  // namespace ash
