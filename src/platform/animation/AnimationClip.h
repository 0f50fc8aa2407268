#pragma once
// Animation clips as data: a length, keyframed tracks and events, authored inside templates.
//
//   {"name": "Reload", "length": 1.5, "wrapMode": "Once",
//    "events": [{"time": 1.4, "function": "EndReloading"}, {"time": 0, "function": "Attack", "int": 0}],
//    "tracks": [{"path": "Head", "property": "localEulerAngles", "keys": [[0, [-90, 0, 0]], [1, [0, 0, 0]]]},
//               {"path": "Head/Laser", "property": "active", "keys": [[0, false], [0.5, true]]},
//               {"property": "CanvasGroup.alpha", "keys": [[0, 1], [0.3, 0]], "interpolation": "Smooth"},
//               {"path": "Body", "property": "material._DissolveAmount", "keys": [[0, 0], [2, 1]]}]}
//
// Track properties: "localPosition", "localEulerAngles", "localScale", "active", "Component.field" (any
// registered number, bool, vector or colour field or property), "material.NAME" (calls the object's
// SetFloat(NAME, value) operation, as renderers offer). Key values are numbers, booleans, lists or "#RRGGBB".
// Event receivers: "self" (default: every component of the clip's object that has the operation),
// "parent" (the object's parent), "upwards" (the first object from this one up that has it).
#include "platform/core/FieldTraits.h"

#include <nlohmann/json.hpp>
#include <array>
#include <string>
#include <vector>

namespace ash {

enum class WrapMode { Once, Loop, PingPong, ClampForever };
ASH_ENUM_NAMES(WrapMode, {0, "Once"}, {1, "Loop"}, {2, "PingPong"}, {3, "ClampForever"});
enum class Interpolation { Linear, Step, Smooth };
ASH_ENUM_NAMES(Interpolation, {0, "Linear"}, {1, "Step"}, {2, "Smooth"});
enum class EventReceiver { Self, Parent, Upwards };
ASH_ENUM_NAMES(EventReceiver, {0, "self"}, {1, "parent"}, {2, "upwards"});

struct Keyframe {
    float time = 0;
    std::array<float, 4> value{0, 0, 0, 0};
};

struct AnimationTrack {
    std::string path;  // child path from the clip's object; empty: the object itself
    std::string property;
    Interpolation interpolation = Interpolation::Linear;
    int components = 1;          // how many numbers each key holds (1..4)
    std::vector<Keyframe> keys;  // sorted by time

    std::array<float, 4> Sample(float t) const;
};

struct ClipEvent {
    float time = 0;
    std::string function;
    Arg argument;  // none, int, float, text or bool
    EventReceiver receiver = EventReceiver::Self;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;
    std::vector<ClipEvent> events;  // sorted by time (equal times keep their order)

    bool looping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }
    // Parses a clip; the length defaults to the last key or event.
    static bool FromJson(const nlohmann::json& j, AnimationClip& c, std::string& err);
    nlohmann::json ToJson() const;
};

template <>
struct FieldTraits<AnimationClip> {
    static constexpr bool kHasRefs = false;
    static std::string Name() { return "animation clip"; }
    static std::string ToString(const AnimationClip& c) { return c.ToJson().dump(); }
    static bool FromString(std::string_view s, AnimationClip& c, std::string& err) {
        auto j = nlohmann::json::parse(s, nullptr, false);
        if (j.is_discarded()) {
            err = "expected a clip as JSON";
            return false;
        }
        return AnimationClip::FromJson(j, c, err);
    }
    static bool FromJson(const nlohmann::json& j, AnimationClip& c, std::string& err) {
        return AnimationClip::FromJson(j, c, err);
    }
    static nlohmann::json ToJson(const AnimationClip& c) { return c.ToJson(); }
    static bool FromArg(const Arg&, AnimationClip&, std::string& err) {
        err = "clips are not arguments";
        return false;
    }
    static void Copy(const AnimationClip& s, AnimationClip& d) { d = s; }
};

}  // namespace ash
