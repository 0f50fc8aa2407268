#include "platform/core/CallList.h"

#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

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
    const bool useEvent = call.dynamic && eventValue;
    Arg arg = useEvent ? *eventValue : call.argument.ToArg();
    std::span<const Arg> args;
    if (useEvent || call.argument.kind != CallArgument::Kind::None) args = std::span<const Arg>(&arg, 1);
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
    std::string result, error;
    if (!Registry::Invoke(*c, call.method, args, result, error)) {
        ReportOnce(call, owner, error);
        return false;
    }
    return true;
}

void CallList::RunCalls(const Object* owner, const Arg* eventValue) const {
    if (calls.empty()) return;
    // A call may edit this list (a trigger that clears itself), so nothing may point into `calls`
    // while one runs. The copy is cheap: names and shared references.
    const std::vector<ConfiguredCall> run = calls;
    for (size_t i = 0; i < run.size(); ++i) {
        RunConfiguredCall(run[i], owner, eventValue);
        // Carry "already reported" back, if the list still holds this call at this place.
        if (run[i].reported && i < calls.size() && !calls[i].reported && calls[i].method == run[i].method &&
            calls[i].component == run[i].component && calls[i].target == run[i].target)
            calls[i].reported = true;
    }
}

void CallList::Run(const Object* owner) const {
    RunCalls(owner);
    listeners_.Emit();
}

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
    std::vector<ConfiguredCall> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        auto fail = [&](const std::string& m) {
            err = "[" + std::to_string(i) + "]: " + m;
            return false;
        };
        if (!e.is_object()) return fail("expected an object");
        ConfiguredCall c;
        if (const auto* t = jsonread::Member(e, "target")) {
            if (!FieldTraits<Ref<GameObject>>::FromJson(*t, c.target, err)) return fail("'target': " + err);
        } else {
            c.target.setPath(".");
        }
        c.component = "GameObject";
        if (!jsonread::Required(e, "method", c.method, err) ||
            !jsonread::Optional(e, "component", c.component, err) ||
            !jsonread::Optional(e, "dynamic", c.dynamic, err))
            return fail(err);
        // The first argument key present gives the fixed argument.
        auto& a = c.argument;
        bool ok = true;
        if (jsonread::Member(e, "bool")) {
            a.kind = CallArgument::Kind::Bool;
            ok = jsonread::Optional(e, "bool", a.boolValue, err);
        } else if (jsonread::Member(e, "int")) {
            a.kind = CallArgument::Kind::Int;
            ok = jsonread::Optional(e, "int", a.intValue, err);
        } else if (jsonread::Member(e, "float")) {
            a.kind = CallArgument::Kind::Float;
            ok = jsonread::Optional(e, "float", a.floatValue, err);
        } else if (jsonread::Member(e, "text")) {
            a.kind = CallArgument::Kind::Text;
            ok = jsonread::Optional(e, "text", a.textValue, err);
        } else if (const auto* o = jsonread::Member(e, "object")) {
            a.kind = CallArgument::Kind::Object;
            ok = FieldTraits<Ref<GameObject>>::FromJson(*o, a.objectValue, err);
            if (!ok) err = "'object': " + err;
        }
        if (!ok) return fail(err);
        out.push_back(std::move(c));
    }
    l.calls = std::move(out);
    return true;
}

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
