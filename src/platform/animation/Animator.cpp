/*
 * Loads a table of parameters, states and transitions from JSON and runs it as a state machine on
 * one object. Setters only store values; Advance later tests the transitions against them,
 * switches state and moves the current state's clip through player_. values_ runs parallel to the
 * controller's parameters, index for index. States are entered through Enter, whose generation_
 * count lets Advance notice that a callback changed the state under it. Param, Play and Advance
 * call Init first, so a newly assigned controller takes over at the next such call.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

#include <cmath>
#include <limits>

namespace ash {

// --- controller data ---

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Parameters and states are read before transitions, which are checked against the names already
// in out. The result reaches c only at the end, so a false return leaves c as it was.
bool AnimatorController::FromJson(const nlohmann::json& j, AnimatorController& c, std::string& err) {
    if (!j.is_object()) {
        err = "a controller is an object";
        return false;
    }
    AnimatorController out;
    auto list = [&](const char* key) -> const nlohmann::json* {
        if (!j.contains(key)) return nullptr;
        return &j[key];
    };
    if (auto* ps = list("parameters")) {
        if (!ps->is_array()) return err = "'parameters' must be a list", false;
        for (size_t i = 0; i < ps->size(); ++i) {
            const auto& pj = (*ps)[i];
            if (!pj.is_object() || !pj.contains("name") || !pj["name"].is_string())
                return err = "parameters[" + std::to_string(i) + "]: 'name' is required", false;
            AnimatorParameter p;
            p.name = pj["name"].get<std::string>();
            if (pj.contains("type") && !FieldTraits<ParamType>::FromJson(pj["type"], p.type, err))
                return err = "parameters[" + std::to_string(i) + "]: " + err, false;
            if (pj.contains("default")) {
                const auto& d = pj["default"];
                if (d.is_boolean())
                    p.defaultValue = d.get<bool>() ? 1.f : 0.f;
                else if (d.is_number())
                    p.defaultValue = d.get<float>();
                else
                    return err =
                               "parameters[" + std::to_string(i) + "]: 'default' must be a number or a bool",
                           false;
            }
            out.parameters.push_back(std::move(p));
        }
    }
    if (auto* ss = list("states")) {
        if (!ss->is_array()) return err = "'states' must be a list", false;
        for (size_t i = 0; i < ss->size(); ++i) {
            const auto& sj = (*ss)[i];
            std::string at = "states[" + std::to_string(i) + "]: ";
            if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string())
                return err = at + "'name' is required", false;
            AnimatorState s;
            s.name = sj["name"].get<std::string>();
            // A state may have no clip; its length is then 0, and UntilExit treats its exit time
            // as already reached.
            if (sj.contains("clip") && !AnimationClip::FromJson(sj["clip"], s.clip, err))
                return err = at + "clip: " + err, false;
            if (s.clip.name.empty()) s.clip.name = s.name;
            if (sj.contains("speed")) s.speed = sj["speed"].get<float>();
            s.speedParameter = sj.value("speedParameter", std::string());
            out.states.push_back(std::move(s));
        }
    }
    out.defaultState = j.value("defaultState", std::string());
    if (!out.defaultState.empty() && out.FindState(out.defaultState) < 0)
        return err = "defaultState '" + out.defaultState + "' is not a state", false;
    if (auto* ts = list("transitions")) {
        if (!ts->is_array()) return err = "'transitions' must be a list", false;
        for (size_t i = 0; i < ts->size(); ++i) {
            const auto& tj = (*ts)[i];
            std::string at = "transitions[" + std::to_string(i) + "]: ";
            if (!tj.is_object() || !tj.contains("to") || !tj["to"].is_string())
                return err = at + "'to' is required", false;
            AnimatorTransition t;
            t.from = tj.value("from", std::string("Any"));
            t.to = tj["to"].get<std::string>();
            if (out.FindState(t.to) < 0) return err = at + "no state '" + t.to + "'", false;
            if (t.from != "Any" && out.FindState(t.from) < 0)
                return err = at + "no state '" + t.from + "'", false;
            if (tj.contains("exitTime")) {
                t.hasExitTime = true;
                t.exitTime = tj["exitTime"].get<float>();
            }
            t.canTransitionToSelf = tj.value("canTransitionToSelf", false);
            if (tj.contains("conditions")) {
                if (!tj["conditions"].is_array()) return err = at + "'conditions' must be a list", false;
                for (auto& cj : tj["conditions"]) {
                    AnimatorCondition c;
                    if (!cj.is_object() || !cj.contains("parameter"))
                        return err = at + "a condition needs 'parameter'", false;
                    c.parameter = cj["parameter"].get<std::string>();
                    if (out.FindParameter(c.parameter) < 0)
                        return err = at + "no parameter '" + c.parameter + "'", false;
                    if (cj.contains("mode") && !FieldTraits<ConditionMode>::FromJson(cj["mode"], c.mode, err))
                        return err = at + err, false;
                    c.threshold = cj.value("threshold", 0.f);
                    t.conditions.push_back(std::move(c));
                }
            }
            // With neither, the transition would count as met on each pass, because an empty
            // condition list holds.
            if (!t.hasExitTime && t.conditions.empty())
                return err = at + "needs conditions or an exitTime", false;
            out.transitions.push_back(std::move(t));
        }
    }
    c = std::move(out);
    return true;
}

// Leaves out optional fields that say nothing, such as an empty condition list or speed parameter,
// since FromJson reads their absence the same way. A bool default is written as 1 or 0.
nlohmann::json AnimatorController::ToJson() const {
    nlohmann::json j;
    auto ps = nlohmann::json::array();
    for (auto& p : parameters)
        ps.push_back({{"name", p.name},
                      {"type", FieldTraits<ParamType>::ToJson(p.type)},
                      {"default", p.defaultValue}});
    j["parameters"] = ps;
    auto ss = nlohmann::json::array();
    for (auto& s : states) {
        nlohmann::json sj{{"name", s.name}, {"clip", s.clip.ToJson()}, {"speed", s.speed}};
        if (!s.speedParameter.empty()) sj["speedParameter"] = s.speedParameter;
        ss.push_back(sj);
    }
    j["states"] = ss;
    auto ts = nlohmann::json::array();
    for (auto& t : transitions) {
        nlohmann::json tj{{"from", t.from}, {"to", t.to}};
        if (t.hasExitTime) tj["exitTime"] = t.exitTime;
        if (t.canTransitionToSelf) tj["canTransitionToSelf"] = true;
        auto cs = nlohmann::json::array();
        for (auto& c : t.conditions)
            cs.push_back({{"parameter", c.parameter},
                          {"mode", FieldTraits<ConditionMode>::ToJson(c.mode)},
                          {"threshold", c.threshold}});
        if (!cs.empty()) tj["conditions"] = cs;
        ts.push_back(tj);
    }
    j["transitions"] = ts;
    if (!defaultState.empty()) j["defaultState"] = defaultState;
    return j;
}

// --- the component ---

bool Animator::Init() {
    // Cheap when nothing changed, so callers can run it on each access. A different controller
    // throws away parameter values and state, and starts again from its own defaults.
    if (controller == initFor_) return controller != nullptr;
    initFor_ = controller;
    values_.clear();
    state_ = -1;
    player_.Reset();
    if (!controller) return false;
    for (auto& p : controller->parameters) values_.push_back({p.defaultValue, p.defaultValue != 0});
    // With no default state named, the first in the list is used; a controller with no states
    // leaves state_ at -1, and Advance then does nothing.
    int s = controller->defaultState.empty() ? (controller->states.empty() ? -1 : 0)
                                             : controller->FindState(controller->defaultState);
    if (s >= 0) Enter(s);
    return true;
}

// Forgetting initFor_ makes Init see the same controller as new, so parameters return to their
// defaults and the default state starts over.
void Animator::Rebind() {
    initFor_.reset();
    Init();
}

// Raises generation_ even when s is already the current state, so re-entering a state also ends an
// Advance that is still in progress.
void Animator::Enter(int s) {
    state_ = s;
    ++generation_;
    player_.Start(controller->states[static_cast<size_t>(s)].clip);
}

// Finds the slot for a named parameter, or returns null after one warning per name. Types match by
// family: Bool and Trigger share the set flag, the others share f, so SetBool works on a trigger
// but SetFloat does not.
Animator::Value* Animator::Param(const std::string& name, ParamType type, bool) {
    Init();
    int i = controller ? controller->FindParameter(name) : -1;
    bool boolish = type == ParamType::Bool || type == ParamType::Trigger;
    if (i >= 0) {
        ParamType t = controller->parameters[static_cast<size_t>(i)].type;
        bool tb = t == ParamType::Bool || t == ParamType::Trigger;
        if (tb == boolish) return &values_[static_cast<size_t>(i)];
    }
    if (reported_.insert(name).second)
        Log::Warn("[Animator] {}: parameter '{}' does not exist{}",
                  gameObjectPtr() ? gameObject().Path() : "?", name, i >= 0 ? " with that type" : "");
    return nullptr;
}

// The cast is needed because Param may run Init: a getter called early can itself start the
// default state.
const Animator::Value* Animator::ParamRead(const std::string& name, ParamType type) const {
    return const_cast<Animator*>(this)->Param(name, type, false);
}

// Stays set until a taken transition uses it, or ResetTrigger or a fresh Init clears it; setting
// it twice before then counts once.
void Animator::SetTrigger(const std::string& n) {
    if (Value* v = Param(n, ParamType::Trigger, true)) v->set = true;
}
void Animator::ResetTrigger(const std::string& n) {
    if (Value* v = Param(n, ParamType::Trigger, true)) v->set = false;
}
void Animator::SetBool(const std::string& n, bool b) {
    if (Value* v = Param(n, ParamType::Bool, true)) v->set = b;
}
bool Animator::GetBool(const std::string& n) const {
    const Value* v = ParamRead(n, ParamType::Bool);
    return v && v->set;
}
void Animator::SetFloat(const std::string& n, float f) {
    if (Value* v = Param(n, ParamType::Float, true)) v->f = f;
}
float Animator::GetFloat(const std::string& n) const {
    const Value* v = ParamRead(n, ParamType::Float);
    return v ? v->f : 0.f;
}
void Animator::SetInteger(const std::string& n, int i) {
    if (Value* v = Param(n, ParamType::Int, true)) v->f = static_cast<float>(i);
}
// Rounds, so a float parameter at 1.6 reads as 2.
int Animator::GetInteger(const std::string& n) const {
    const Value* v = ParamRead(n, ParamType::Int);
    return v ? static_cast<int>(std::lround(v->f)) : 0;
}
bool Animator::HasParameter(const std::string& n) const {
    return controller && controller->FindParameter(n) >= 0;
}

void Animator::Play(const std::string& stateName) {
    if (!Init()) return;
    int s = controller->FindState(stateName);
    if (s < 0) {
        if (reported_.insert("state:" + stateName).second)
            Log::Warn("[Animator] {}: there is no state '{}'", gameObject().Path(), stateName);
        return;
    }
    // Transitions are not consulted here, and triggers that are set stay set.
    Enter(s);
}

std::string Animator::currentStateName() const {
    return controller && state_ >= 0 ? controller->states[static_cast<size_t>(state_)].name : std::string();
}

float Animator::ClipLength(const std::string& name) const {
    if (!controller) return -1;
    for (auto& s : controller->states)
        if (s.clip.name == name || s.name == name) return s.clip.length;
    return -1;
}

bool Animator::Holds(const AnimatorCondition& c) const {
    int i = controller->FindParameter(c.parameter);
    if (i < 0) return false;
    const Value& v = values_[static_cast<size_t>(i)];
    ParamType t = controller->parameters[static_cast<size_t>(i)].type;
    bool boolish = t == ParamType::Bool || t == ParamType::Trigger;
    switch (c.mode) {
        case ConditionMode::If:
            return boolish ? v.set : v.f != 0;
        case ConditionMode::IfNot:
            return boolish ? !v.set : v.f == 0;
        case ConditionMode::Greater:
            return v.f > c.threshold;
        case ConditionMode::Less:
            return v.f < c.threshold;
        // Both sides are rounded, so a value of 2.4 equals a threshold of 2, and 2.6 does not.
        case ConditionMode::Equals:
            return std::lround(v.f) == std::lround(c.threshold);
        case ConditionMode::NotEqual:
            return std::lround(v.f) != std::lround(c.threshold);
    }
    return false;
}

// True for an empty list, which FromJson allows only together with an exit time.
bool Animator::Conditions(const AnimatorTransition& t) const {
    for (auto& c : t.conditions)
        if (!Holds(c)) return false;
    return true;
}

// Clears just the triggers the taken transition tested; bools keep their value, and triggers it
// did not test stay pending.
void Animator::Consume(const AnimatorTransition& t) {
    for (auto& c : t.conditions) {
        int i = controller->FindParameter(c.parameter);
        if (i >= 0 && controller->parameters[static_cast<size_t>(i)].type == ParamType::Trigger)
            values_[static_cast<size_t>(i)].set = false;
    }
}

// Clip seconds per second of frame time. State speed 2, component speed 0.5 and a speed parameter
// at 3 give 3. A negative product becomes 0, so a state can stand still but does not run
// backwards.
float Animator::StateRate() const {
    const AnimatorState& s = controller->states[static_cast<size_t>(state_)];
    float r = s.speed * speed;
    if (!s.speedParameter.empty()) {
        int i = controller->FindParameter(s.speedParameter);
        if (i >= 0) r *= values_[static_cast<size_t>(i)].f;
    }
    return std::max(0.f, r);
}

// Returns the clip seconds left until the nearest exit-time transition whose conditions hold now,
// and its index in transition; infinity and -1 when there is none. The strict comparison lets the
// earlier one in the list win a tie.
float Animator::UntilExit(int& transition) const {
    transition = -1;
    float best = std::numeric_limits<float>::infinity();
    const AnimatorState& s = controller->states[static_cast<size_t>(state_)];
    float len = s.clip.length;
    for (size_t i = 0; i < controller->transitions.size(); ++i) {
        const AnimatorTransition& t = controller->transitions[i];
        if (!t.hasExitTime || t.from != s.name || !Conditions(t)) continue;
        float until;
        if (len <= 0) {
            until = 0;
        } else if (t.exitTime < 1 && s.clip.looping()) {
            // An exit time below 1 comes round again in each loop. With len 2 and exitTime 0.75,
            // at is 1.5: from 0.5 there is 1 left; from 1.8 there is 0.2 to the end plus 1.5, so
            // 1.7. Standing exactly on the point waits a full loop.
            float at = t.exitTime * len, now = player_.time();
            until = now < at ? at - now : (len - now) + at;
        } else {
            // At a normalized time of 0.25 in a 2 second clip, exitTime 1 is 1.5 away. A point
            // already passed gives 0, so conditions met late let the transition go at once.
            until = std::max(0.f, (t.exitTime - player_.normalizedTime()) * len);
        }
        if (until < best) {
            best = until;
            transition = static_cast<int>(i);
        }
    }
    return best;
}

void Animator::OnEnable() {
    // Does nothing for an unchanged controller, so an animator switched off and on carries on in
    // the state it was in.
    Init();
    if (auto* s = AnimationSystem::Get()) s->Add(this);
}

void Animator::OnDisable() {
    if (auto* s = AnimationSystem::Get()) s->Remove(this);
}

// Each pass takes at most one condition transition, then runs the clip to the nearest exit time
// or, failing that, to the end of the frame's time. Time left after an exit goes to the next state
// in the following pass; if all eight passes end in exits, the rest is dropped.
void Animator::Advance(float dt) {
    if (!Init() || state_ < 0) return;
    float remaining = dt;
    // A few state changes per frame at most, so chains of instant transitions cannot loop forever.
    for (int hop = 0; hop < 8; ++hop) {
        const AnimatorState* cur = &controller->states[static_cast<size_t>(state_)];
        // List order is priority: the first match wins. From "Any", a transition into the current
        // state is skipped unless it opts in; otherwise a bool that stays true would re-enter the
        // state on each pass.
        for (auto& t : controller->transitions) {
            if (t.hasExitTime || (t.from != "Any" && t.from != cur->name)) continue;
            if (t.from == "Any" && t.to == cur->name && !t.canTransitionToSelf) continue;
            if (!Conditions(t)) continue;
            Consume(t);
            Enter(controller->FindState(t.to));
            cur = &controller->states[static_cast<size_t>(state_)];
            break;
        }
        // Taken after the switch above, so alive turns false only when something run from the
        // player, such as an event calling Play, enters a state. The frame then ends for this
        // animator, leaving the new state untouched.
        uint64_t gen = generation_;
        auto alive = [&] { return generation_ == gen; };
        float rate = StateRate();
        float clipSeconds = remaining * rate;
        WrapMode wrap = cur->clip.wrapMode == WrapMode::Once ? WrapMode::ClampForever : cur->clip.wrapMode;
        int exit = -1;
        float until = UntilExit(exit);
        if (exit >= 0 && until <= clipSeconds) {
            // Brings the old clip to its exit point and samples it there before switching, so the
            // new state takes over from that pose and not from the previous frame's.
            auto r = player_.Advance(until, wrap, gameObject(), alive);
            if (r.aborted || !alive()) return;
            player_.Sample(gameObject());
            if (!alive()) return;
            const AnimatorTransition& t = controller->transitions[static_cast<size_t>(exit)];
            Consume(t);
            Enter(controller->FindState(t.to));
            // Converted back to frame time, since the next state may have another rate. A dt of
            // 0.5 at rate 2 is 1 clip second; an exit after 0.4 leaves 0.6 / 2 = 0.3. The test for
            // rate 0 avoids a division by zero.
            remaining = rate > 0 ? (clipSeconds - until) / rate : 0;
            continue;
        }
        auto r = player_.Advance(clipSeconds, wrap, gameObject(), alive);
        if (r.aborted || !alive()) return;
        player_.Sample(gameObject());
        return;
    }
}

// These strings are the names that data and by-name calls use, so renaming one affects both.
// HasParameter is not among them.
ASH_REGISTER(Animator, Component) {
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Field("useUnscaledTime", &Animator::useUnscaledTime);
    t.Method("SetTrigger", &Animator::SetTrigger);
    t.Method("ResetTrigger", &Animator::ResetTrigger);
    t.Method("SetBool", &Animator::SetBool);
    t.Method("GetBool", &Animator::GetBool);
    t.Method("SetFloat", &Animator::SetFloat);
    t.Method("GetFloat", &Animator::GetFloat);
    t.Method("SetInteger", &Animator::SetInteger);
    t.Method("GetInteger", &Animator::GetInteger);
    t.Method("Play", &Animator::Play);
    t.Method("currentStateName", &Animator::currentStateName);
    t.Method("IsInState", &Animator::IsInState);
    t.Method("ClipLength", &Animator::ClipLength);
    t.Method("Rebind", &Animator::Rebind);
}

}  // namespace ash
