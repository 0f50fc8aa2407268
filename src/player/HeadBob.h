#pragma once
// The camera effects of walking: a bob that follows the step cycle, the dip of a landing, and the
// widening of the view while running. Their shapes are data on the player object.
#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"

#include <string>

namespace ash {

// Sways the camera sideways once and up and down twice per two steps (a figure of eight).
struct CurveControlledBob {
    float HorizontalBobRange = 0.1f;
    float VerticalBobRange = 0.1f;
    float VerticaltoHorizontalRatio = 2;
    // Run-time state.
    float bobBaseInterval = 1;
    Vec3 originalCameraPosition{0, 0, 0};
    float cycleX = 0, cycleY = 0;

    void Setup(const Vec3& cameraLocalPosition, float baseInterval);
    // The camera's local position after moving at `speed` for `dt`.
    Vec3 DoHeadBob(float speed, float dt);
};

// A dip that goes down by `BobAmount` in `BobDuration` and comes back in as long again.
struct LerpControlledBob {
    float BobDuration = 0.15f;
    float BobAmount = 0.1f;
    float time = -1;  // < 0: idle

    void Start() { time = 0; }
    void Advance(float dt);
    float Offset() const;
};

// Widens the field of view by `FOVIncrease` degrees over the kick-up time, narrows it back after.
struct FOVKick {
    float FOVIncrease = 3;
    float TimeToIncrease = 1;
    float TimeToDecrease = 1;
    float originalFov = 60;
    float amount = 0;  // 0..1 of the increase
    bool up = false;

    void Setup(float cameraFov) { originalFov = cameraFov; }
    void Kick(bool running) { up = running; }
    // The field of view after `dt`.
    float Advance(float dt);
};

namespace detail {
// Reads and writes the designer fields of a camera effect as a JSON object.
template <class T>
struct EffectTraits {
    static constexpr bool kHasRefs = false;
    static std::string ToString(const T& v) { return FieldTraits<T>::ToJson(v).dump(); }
    static bool FromString(std::string_view s, T& v, std::string& err) {
        nlohmann::json j = nlohmann::json::parse(s, nullptr, false);
        if (j.is_discarded()) {
            err = "expected a JSON object";
            return false;
        }
        return FieldTraits<T>::FromJson(j, v, err);
    }
    static bool FromArg(const Arg& a, T& v, std::string& err) {
        if (auto* s = std::get_if<std::string>(&a)) return FromString(*s, v, err);
        err = "expected a JSON object";
        return false;
    }
    static void Copy(const T& s, T& d) { d = s; }
    template <class... M>
    static bool Read(const nlohmann::json& j, T& v, std::string& err, std::pair<const char*, M T::*>... m) {
        if (!j.is_object()) {
            err = "expected an object";
            return false;
        }
        bool ok = true;
        (([&] {
             if (!ok || !j.contains(m.first)) return;
             if (!j[m.first].is_number()) {
                 err = std::string(m.first) + ": expected a number";
                 ok = false;
                 return;
             }
             v.*(m.second) = j[m.first].template get<float>();
         }()),
         ...);
        return ok;
    }
};
}  // namespace detail

template <>
struct FieldTraits<CurveControlledBob> : detail::EffectTraits<CurveControlledBob> {
    static std::string Name() { return "head bob"; }
    static bool FromJson(const nlohmann::json& j, CurveControlledBob& v, std::string& err) {
        return Read(j, v, err, std::pair{"HorizontalBobRange", &CurveControlledBob::HorizontalBobRange},
                    std::pair{"VerticalBobRange", &CurveControlledBob::VerticalBobRange},
                    std::pair{"VerticaltoHorizontalRatio", &CurveControlledBob::VerticaltoHorizontalRatio});
    }
    static nlohmann::json ToJson(const CurveControlledBob& v) {
        return {{"HorizontalBobRange", v.HorizontalBobRange},
                {"VerticalBobRange", v.VerticalBobRange},
                {"VerticaltoHorizontalRatio", v.VerticaltoHorizontalRatio}};
    }
};

template <>
struct FieldTraits<LerpControlledBob> : detail::EffectTraits<LerpControlledBob> {
    static std::string Name() { return "landing dip"; }
    static bool FromJson(const nlohmann::json& j, LerpControlledBob& v, std::string& err) {
        return Read(j, v, err, std::pair{"BobDuration", &LerpControlledBob::BobDuration},
                    std::pair{"BobAmount", &LerpControlledBob::BobAmount});
    }
    static nlohmann::json ToJson(const LerpControlledBob& v) {
        return {{"BobDuration", v.BobDuration}, {"BobAmount", v.BobAmount}};
    }
};

template <>
struct FieldTraits<FOVKick> : detail::EffectTraits<FOVKick> {
    static std::string Name() { return "field-of-view kick"; }
    static bool FromJson(const nlohmann::json& j, FOVKick& v, std::string& err) {
        return Read(j, v, err, std::pair{"FOVIncrease", &FOVKick::FOVIncrease},
                    std::pair{"TimeToIncrease", &FOVKick::TimeToIncrease},
                    std::pair{"TimeToDecrease", &FOVKick::TimeToDecrease});
    }
    static nlohmann::json ToJson(const FOVKick& v) {
        return {{"FOVIncrease", v.FOVIncrease},
                {"TimeToIncrease", v.TimeToIncrease},
                {"TimeToDecrease", v.TimeToDecrease}};
    }
};

}  // namespace ash
