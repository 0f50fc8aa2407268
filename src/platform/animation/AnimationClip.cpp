/*
 * Turns clips into and out of JSON and works out a track's value at a given time. FromJson checks
 * and orders the data that Sample depends on: a track it accepts has at least one key, its keys
 * are sorted by time, and they all hold the same number of values. It builds the clip in a local
 * and hands it over only at the end, so a false return leaves the caller's clip as it was, with
 * the reason in err.
 */
#include "platform/animation/AnimationClip.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <cmath>

namespace ash {

namespace {
// Reads one key's value in whichever form it was written and reports through n how many numbers it
// holds, so the caller can compare keys. Slots past n keep the zeros Keyframe starts with.
bool KeyValue(const nlohmann::json& v, Keyframe& k, int& n, std::string& err) {
    if (v.is_boolean()) {
        k.value[0] = v.get<bool>() ? 1.f : 0.f;
        n = 1;
        return true;
    }
    if (v.is_number()) {
        k.value[0] = v.get<float>();
        n = 1;
        return true;
    }
    // A colour counts as four numbers, so a track cannot mix colour strings with lists of three.
    if (v.is_string()) {
        Color c;
        if (!FieldTraits<Color>::FromJson(v, c, err)) return false;
        k.value = {c.r, c.g, c.b, c.a};
        n = 4;
        return true;
    }
    if (v.is_array() && !v.empty() && v.size() <= 4) {
        n = static_cast<int>(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) {
                err = "key values must be numbers";
                return false;
            }
            k.value[i] = v[i].get<float>();
        }
        return true;
    }
    err = "a key value is a number, a bool, a list of up to 4 numbers or a colour";
    return false;
}

// Ease curve with zero slope at 0 and 1: 0.25 becomes 0.0625 * 2.5 = 0.15625, and 0.5 stays 0.5.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}
}  // namespace

// Blends the keys on either side of t, number by number, and holds the end values outside them.
// Angles get no shortest-way treatment: halfway from 350 to 10 is 180, not 0.
std::array<float, 4> AnimationTrack::Sample(float t) const {
    if (keys.empty()) return {0, 0, 0, 0};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The two returns above put t strictly between the first and
    // last times, so `it` is neither begin() nor end() and it - 1 exists. When inner keys share a
    // time, the last of them becomes `a` from that time on, which gives a sudden jump.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    if (interpolation == Interpolation::Step || b.time <= a.time) return a.value;
    // With keys 10 at time 1 and 20 at time 3, t = 1.5 gives u = 0.25 and so 12.5; Smooth turns u
    // into 0.15625 and the result into 11.5625.
    float u = (t - a.time) / (b.time - a.time);
    if (interpolation == Interpolation::Smooth) u = Smooth(u);
    std::array<float, 4> out;
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = a.value[static_cast<size_t>(i)] +
                                      (b.value[static_cast<size_t>(i)] - a.value[static_cast<size_t>(i)]) * u;
    return out;
}

bool AnimationClip::FromJson(const nlohmann::json& j, AnimationClip& c, std::string& err) {
    if (!j.is_object()) {
        err = "a clip is an object";
        return false;
    }
    AnimationClip out;
    out.name = j.value("name", std::string());
    bool hasLength = j.contains("length");
    if (hasLength) {
        if (!j["length"].is_number() || j["length"].get<float>() < 0) {
            err = "'length' must be a number of seconds";
            return false;
        }
        out.length = j["length"].get<float>();
    }
    if (j.contains("wrapMode") && !FieldTraits<WrapMode>::FromJson(j["wrapMode"], out.wrapMode, err)) {
        err = "wrapMode: " + err;
        return false;
    }
    float last = 0;
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) {
            err = "'tracks' must be a list";
            return false;
        }
        for (size_t ti = 0; ti < j["tracks"].size(); ++ti) {
            const auto& tj = j["tracks"][ti];
            auto fail = [&](const std::string& m) {
                err = "tracks[" + std::to_string(ti) + "]: " + m;
                return false;
            };
            if (!tj.is_object() || !tj.contains("property") || !tj["property"].is_string())
                return fail("'property' is required");
            AnimationTrack t;
            t.path = tj.value("path", std::string());
            t.property = tj["property"].get<std::string>();
            // On/off has no halfway: keys false at 0 and true at 0.5 would blend to 0.5 at time
            // 0.25, while Step holds 0 until 0.5. Set before the lookup below, so an explicit
            // interpolation still wins.
            if (t.property == "active") t.interpolation = Interpolation::Step;
            if (tj.contains("interpolation") &&
                !FieldTraits<Interpolation>::FromJson(tj["interpolation"], t.interpolation, err))
                return fail(err);
            if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
                return fail("'keys' must be a list of [time, value]");
            int comps = 0;
            for (auto& kj : tj["keys"]) {
                Keyframe k;
                const nlohmann::json* value = nullptr;
                if (kj.is_array() && kj.size() == 2 && kj[0].is_number()) {
                    k.time = kj[0].get<float>();
                    value = &kj[1];
                } else if (kj.is_object() && kj.contains("t") && kj["t"].is_number() && kj.contains("v")) {
                    k.time = kj["t"].get<float>();
                    value = &kj["v"];
                } else {
                    return fail("a key is [time, value] or {\"t\": time, \"v\": value}");
                }
                int n = 0;
                if (!KeyValue(*value, k, n, err)) return fail(err);
                if (comps && n != comps) return fail("every key needs the same number of values");
                comps = n;
                t.keys.push_back(k);
            }
            t.components = comps;
            // Stable, so keys sharing a time keep their written order, which decides where
            // Sample's jump starts and ends.
            std::stable_sort(t.keys.begin(), t.keys.end(),
                             [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
            last = std::max(last, t.keys.back().time);
            out.tracks.push_back(std::move(t));
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) {
            err = "'events' must be a list";
            return false;
        }
        for (size_t ei = 0; ei < j["events"].size(); ++ei) {
            const auto& ej = j["events"][ei];
            auto fail = [&](const std::string& m) {
                err = "events[" + std::to_string(ei) + "]: " + m;
                return false;
            };
            if (!ej.is_object() || !ej.contains("function") || !ej["function"].is_string())
                return fail("'function' is required");
            ClipEvent e;
            e.function = ej["function"].get<std::string>();
            if (ej.contains("time")) {
                if (!ej["time"].is_number()) return fail("'time' must be a number");
                e.time = ej["time"].get<float>();
            }
            // One argument at most: with several present, int wins over float, then text, then
            // bool.
            if (ej.contains("int"))
                e.argument = ej["int"].get<int>();
            else if (ej.contains("float"))
                e.argument = ej["float"].get<float>();
            else if (ej.contains("text"))
                e.argument = ej["text"].get<std::string>();
            else if (ej.contains("bool"))
                e.argument = ej["bool"].get<bool>();
            if (ej.contains("receiver") &&
                !FieldTraits<EventReceiver>::FromJson(ej["receiver"], e.receiver, err))
                return fail(err);
            last = std::max(last, e.time);
            out.events.push_back(std::move(e));
        }
        std::stable_sort(out.events.begin(), out.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    // A given length stands, even 0 or one that keys and events lie beyond. Without one, a last
    // key at 2 and an event at 1.4 give 2; a clip with neither gets 0.
    if (!hasLength) out.length = last;
    c = std::move(out);
    return true;
}

nlohmann::json AnimationClip::ToJson() const {
    nlohmann::json j;
    j["name"] = name;
    // A derived length is saved as a plain number, so after a reload it no longer follows the
    // keys.
    j["length"] = length;
    j["wrapMode"] = FieldTraits<WrapMode>::ToJson(wrapMode);
    auto tracksJ = nlohmann::json::array();
    for (auto& t : tracks) {
        nlohmann::json tj;
        if (!t.path.empty()) tj["path"] = t.path;
        tj["property"] = t.property;
        // Written even when Linear: without it, a Linear "active" track would be read back as
        // Step.
        tj["interpolation"] = FieldTraits<Interpolation>::ToJson(t.interpolation);
        auto keysJ = nlohmann::json::array();
        for (auto& k : t.keys) {
            nlohmann::json v;
            // Booleans come back out as 1 or 0 and colours as lists of four numbers, both of which
            // KeyValue accepts.
            if (t.components == 1)
                v = k.value[0];
            else
                for (int i = 0; i < t.components; ++i) v.push_back(k.value[static_cast<size_t>(i)]);
            keysJ.push_back({k.time, v});
        }
        tj["keys"] = keysJ;
        tracksJ.push_back(tj);
    }
    if (!tracks.empty()) j["tracks"] = tracksJ;
    auto eventsJ = nlohmann::json::array();
    for (auto& e : events) {
        nlohmann::json ej{{"time", e.time}, {"function", e.function}};
        if (auto* i = std::get_if<int>(&e.argument))
            ej["int"] = *i;
        else if (auto* f = std::get_if<float>(&e.argument))
            ej["float"] = *f;
        else if (auto* s = std::get_if<std::string>(&e.argument))
            ej["text"] = *s;
        else if (auto* b = std::get_if<bool>(&e.argument))
            ej["bool"] = *b;
        if (e.receiver != EventReceiver::Self)
            ej["receiver"] = FieldTraits<EventReceiver>::ToJson(e.receiver);
        eventsJ.push_back(ej);
    }
    if (!events.empty()) j["events"] = eventsJ;
    return j;
}

}  // namespace ash
