#pragma once
// An animation controller: parameters (float, int, bool, trigger) and a state machine whose states play
// clips and whose transitions fire on conditions, from any state or after a state's exit time.
// Transitions are immediate (no blending). The controller is data shared by every copy of an object.
//
//   {"type": "Animator", "controller": {
//      "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Reload", "type": "Trigger"},
//                     {"name": "ReloadSpeed", "type": "Float", "default": 1}],
//      "defaultState": "Idle",
//      "states": [{"name": "Idle", "clip": {"name": "Idle", "length": 1, "wrapMode": "Loop"}},
//                 {"name": "Reload", "speedParameter": "ReloadSpeed", "clip": {...}}],
//      "transitions": [{"from": "Any", "to": "Reload", "conditions": [{"parameter": "Reload", "mode":
//      "If"}]},
//                      {"from": "Reload", "to": "Idle", "exitTime": 1}]}}
//
// Condition modes: If / IfNot (bool or trigger), Greater / Less (numbers), Equals / NotEqual (int).
// A transition with "exitTime" waits until that much of the state has played (normalized: 1 = one
// pass; below 1 it is checked on every pass of a looping clip). Triggers stay set until a transition
// uses them. A clip that plays once holds its last pose until the state changes.
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Component.h"

#include <nlohmann/json.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ash {

enum class ParamType { Float, Int, Bool, Trigger };
ASH_ENUM_NAMES(ParamType, {0, "Float"}, {1, "Int"}, {2, "Bool"}, {3, "Trigger"});
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
ASH_ENUM_NAMES(ConditionMode, {0, "If"}, {1, "IfNot"}, {2, "Greater"}, {3, "Less"}, {4, "Equals"},
               {5, "NotEqual"});

struct AnimatorParameter {
    std::string name;
    ParamType type = ParamType::Float;
    float defaultValue = 0;  // bools and triggers: non-zero is set
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // a state's name, or "Any"
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    bool canTransitionToSelf = false;  // transitions from "Any" only
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
    std::string speedParameter;  // a float parameter multiplying the speed
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    static bool FromJson(const nlohmann::json& j, AnimatorController& c, std::string& err);
    nlohmann::json ToJson() const;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

template <>
struct FieldTraits<AnimatorControllerPtr> {
    static constexpr bool kHasRefs = false;
    static std::string Name() { return "animator controller"; }
    static std::string ToString(const AnimatorControllerPtr& c) { return ToJson(c).dump(); }
    static bool FromString(std::string_view s, AnimatorControllerPtr& c, std::string& err) {
        auto j = nlohmann::json::parse(s, nullptr, false);
        if (j.is_discarded()) {
            err = "expected a controller as JSON";
            return false;
        }
        return FromJson(j, c, err);
    }
    static bool FromJson(const nlohmann::json& j, AnimatorControllerPtr& c, std::string& err) {
        if (j.is_null()) {
            c.reset();
            return true;
        }
        auto out = std::make_shared<AnimatorController>();
        if (!AnimatorController::FromJson(j, *out, err)) return false;
        c = std::move(out);
        return true;
    }
    static nlohmann::json ToJson(const AnimatorControllerPtr& c) {
        return c ? c->ToJson() : nlohmann::json(nullptr);
    }
    static bool FromArg(const Arg&, AnimatorControllerPtr&, std::string& err) {
        err = "controllers are not arguments";
        return false;
    }
    static void Copy(const AnimatorControllerPtr& s, AnimatorControllerPtr& d) { d = s; }
};

class Animator : public Component {
  public:
    AnimatorControllerPtr controller;
    float speed = 1;  // playback speed of the whole controller
    bool useUnscaledTime = false;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int v);
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Jumps to a state now (from its start).
    void Play(const std::string& stateName);
    std::string currentStateName() const;
    bool IsInState(const std::string& name) const { return currentStateName() == name; }
    // Passes of the current state's clip done, plus the fraction of this one.
    float normalizedTime() const { return player_.normalizedTime(); }
    // The length of the clip named `clipName` in any state (or of the state of that name); -1 if none.
    float ClipLength(const std::string& clipName) const;
    // Back to the default state with parameters at their defaults.
    void Rebind();

    void Awake() override { Init(); }
    void OnEnable() override;
    void OnDisable() override;
    void Advance(float dt);

  private:
    struct Value {
        float f = 0;
        bool set = false;  // bools and triggers
    };
    bool Init();
    Value* Param(const std::string& name, ParamType type, bool write);
    const Value* ParamRead(const std::string& name, ParamType type) const;
    bool Holds(const AnimatorCondition& c) const;
    bool Conditions(const AnimatorTransition& t) const;
    void Consume(const AnimatorTransition& t);
    void Enter(int state);
    float StateRate() const;
    // Seconds of clip time until the next exit-time transition that could fire (infinity: none).
    float UntilExit(int& transition) const;

    AnimatorControllerPtr initFor_;
    std::vector<Value> values_;
    int state_ = -1;
    ClipPlayer player_;
    uint64_t generation_ = 0;
    mutable std::set<std::string> reported_;
};

}  // namespace ash
