/*
 * Steps a clip through time, fires the events it passes and writes its tracks into the object's
 * transform, fields or material. An owner calls Start(), then Advance() to move the clock, then
 * Sample() to write the pose for the time reached. Advance() cuts a step into stretches that end
 * at the clip's end, and Fire() sends the events of each stretch through DispatchClipEvent().
 * Sample() looks up each track's target once through Resolve() and keeps it in a binding for
 * Apply(). Event handlers and track writes can change what is playing, so both paths check
 * afterwards that the clip is still the same.
 */
#include "platform/animation/ClipPlayer.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"

#include <cmath>
#include <set>

namespace ash {

namespace {
bool HasMethod(const Component& c, std::string_view name) {
    const TypeInfo* t = c.typeInfo();
    return t && !t->FindMethods(name).empty();
}

// Calls `e` on every component of `g` that has the operation; true when at least one had it.
bool CallOn(GameObject& g, const ClipEvent& e) {
    // The receivers are gathered as Refs before any call, because a handler may add, remove or
    // destroy components while the list is being walked. One destroyed by an earlier handler reads
    // as null below and is skipped.
    std::vector<Ref<Component>> list;
    for (auto& c : g.components())
        if (HasMethod(*c, e.function)) list.emplace_back(c.get());
    bool any = false;
    bool hasArg = !std::holds_alternative<std::monostate>(e.argument);
    for (auto& r : list) {
        Component* c = r.get();
        if (!c) continue;
        // Having the operation is enough to count as a receiver, even if the call then fails. An
        // Upwards search therefore stops here, and the failure is logged as a failed call rather
        // than a missing receiver.
        any = true;
        std::string result, error;
        bool ok =
            hasArg && Registry::Invoke(*c, e.function, std::span<const Arg>(&e.argument, 1), result, error);
        // When the event has no argument, or the call with it failed, the operation is tried
        // without arguments, so a handler that takes none can still serve an event that carries
        // one.
        if (!ok) ok = Registry::Invoke(*c, e.function, {}, result, error);
        if (!ok) {
            static std::set<std::string> reported;
            std::string key = g.Path() + "|" + e.function;
            if (reported.insert(key).second)
                Log::Error("[Animation] {}: event '{}' could not call {}.{}: {}", g.Path(), e.function,
                           c->typeName(), e.function, error);
        }
    }
    return any;
}
}  // namespace

bool DispatchClipEvent(GameObject& root, const ClipEvent& e, const AnimationClip& clip) {
    bool handled = false;
    switch (e.receiver) {
        case EventReceiver::Self:
            handled = CallOn(root, e);
            break;
        case EventReceiver::Parent:
            if (GameObject* p = root.parent()) handled = CallOn(*p, e);
            break;
        case EventReceiver::Upwards:
            // The nearest object with the operation takes the event, starting with the root
            // itself; its ancestors are not asked.
            for (GameObject* g = &root; g && !handled; g = g->parent()) handled = CallOn(*g, e);
            break;
    }
    if (!handled) {
        static std::set<std::string> reported;
        std::string key = root.Path() + "|" + clip.name + "|" + e.function;
        if (reported.insert(key).second)
            Log::Warn("[Animation] {}: event '{}' of clip '{}' has no receiver", root.Path(), e.function,
                      clip.name);
    }
    return handled;
}

void ClipPlayer::Start(const AnimationClip& clip) {
    // Bindings belong to the tracks of one clip, by index. Restarting the same clip keeps the
    // targets already found, failed ones included. After Reset() the pointer is null, so the next
    // Start() looks them all up again.
    if (clip_ != &clip) bindings_.clear();
    clip_ = &clip;
    bindings_.resize(clip.tracks.size());
    // Forgetting the last values makes the first Sample() write every track, even where the pose
    // equals the one this clip wrote before.
    for (auto& b : bindings_) b.hasLast = false;
    time_ = 0;
    pass_ = 0;
    atStart_ = true;
    held_ = false;
}

// Jumps within the current pass without firing the events skipped over. Only a jump to 0 sets
// atStart_, so events at 0 fire on the next advance, while after a jump to 0.5 an event at exactly
// 0.5 does not.
void ClipPlayer::SetTime(float t) {
    if (!clip_) return;
    time_ = std::clamp(t, 0.f, clip_->length);
    atStart_ = time_ <= 0;
    held_ = false;
}

float ClipPlayer::normalizedTime() const {
    // A clip without length counts as one whole pass done, which also avoids dividing by zero.
    // Otherwise, with length 2, pass 3 and time 0.5, the result is 3.25.
    if (!clip_ || clip_->length <= 0) return static_cast<float>(pass_) + 1;
    return static_cast<float>(pass_) + time_ / clip_->length;
}

float ClipPlayer::sampleTime() const {
    // time_ runs forward on every pass; odd ping-pong passes are mirrored only when read. With
    // length 2, time 0.5 on pass 1 samples the clip at 1.5.
    if (clip_ && clip_->wrapMode == WrapMode::PingPong && (pass_ % 2) == 1) return clip_->length - time_;
    return time_;
}

// Fires the events in the stretch (from, to], with `from` included only at the start of a pass.
// The open start keeps an event that ended one step from firing again in the next. Returns false
// as soon as a handler changes what is playing, leaving the later events unsent.
bool ClipPlayer::Fire(float from, float to, bool inclusiveFrom, GameObject& root,
                      const std::function<bool()>& stillCurrent) {
    const AnimationClip* clip = clip_;
    bool mirrored = clip->wrapMode == WrapMode::PingPong && (pass_ % 2) == 1;
    auto inRange = [&](float t) {
        t = std::max(0.f, t);
        if (mirrored) t = clip->length - t;
        return (t > from || (inclusiveFrom && t >= from)) && t <= to;
    };
    size_t n = clip->events.size();
    for (size_t k = 0; k < n; ++k) {
        // A mirrored pass walks the list backwards so events still come in play order, given that
        // they are stored by time. With length 2, events at 0.5 and 1.5 come up at 1.5 and 0.5 of
        // the pass, so the second goes first.
        size_t i = mirrored ? n - 1 - k : k;
        const ClipEvent& e = clip->events[i];
        if (e.time > clip->length || !inRange(e.time)) continue;
        DispatchClipEvent(root, e, *clip);
        if (!stillCurrent() || clip_ != clip) return false;
    }
    return true;
}

ClipPlayer::Result ClipPlayer::Advance(float seconds, WrapMode wrap, GameObject& root,
                                       const std::function<bool()>& stillCurrent) {
    Result r;
    if (!clip_) return r;
    const float len = clip_->length;
    float remaining = std::max(0.f, seconds);
    // A looping clip with no length would use up none of the step and spin until the guard ran
    // out, so it is treated as playing once.
    if (len <= 0 && (wrap == WrapMode::Loop || wrap == WrapMode::PingPong)) wrap = WrapMode::Once;
    // One round per pass touched. With length 1, time 0.75 and a step of 0.5, the first round
    // fires (0.75, 1] and leaves 0.25; the second starts pass 1 and fires [0, 0.25].
    for (int guard = 0; guard < 1000; ++guard) {
        if (held_) return r;
        float toEnd = len - time_;
        // Strictly less: a step landing exactly on the end takes the branch below, so the clip
        // finishes or wraps in this call.
        if (remaining < toEnd) {
            bool ok = Fire(time_, time_ + remaining, atStart_, root, stillCurrent);
            time_ += remaining;
            atStart_ = false;
            r.aborted = !ok;
            return r;
        }
        bool ok = Fire(time_, len, atStart_, root, stillCurrent);
        remaining -= toEnd;
        time_ = len;
        atStart_ = false;
        if (!ok) {
            r.aborted = true;
            return r;
        }
        switch (wrap) {
            case WrapMode::Once:
                r.finished = true;
                // The unused time goes back to the caller, so what follows can start partway in:
                // at 0.9 of a clip of length 1, a step of 0.3 leaves 0.2.
                r.leftover = remaining;
                return r;
            case WrapMode::ClampForever:
                // Later calls return at once, while time_ stays at the end so Sample() keeps
                // giving the last pose. `finished` stays false in this mode.
                held_ = true;
                return r;
            case WrapMode::Loop:
            case WrapMode::PingPong:
                ++pass_;
                time_ = 0;
                atStart_ = true;
                if (remaining <= 0) return r;
                break;
        }
    }
    // A huge step over a short loop: drop the rest rather than stall the frame.
    if (len > 0) time_ = std::fmod(remaining, len);
    return r;
}

void ClipPlayer::Resolve(Binding& b, const AnimationTrack& t, GameObject& root) {
    GameObject* g = t.path.empty() ? &root : root.FindChild(t.path);
    // Failed is the starting answer, so each lookup that finds nothing below ends up reported and
    // is not tried again every frame.
    b.kind = Binding::Kind::Failed;
    if (g) {
        b.go = g;
        const std::string& p = t.property;
        if (p == "localPosition")
            b.kind = Binding::Kind::LocalPosition;
        else if (p == "localEulerAngles" || p == "localRotation")
            b.kind = Binding::Kind::LocalEuler;
        else if (p == "localScale")
            b.kind = Binding::Kind::LocalScale;
        else if (p == "active")
            b.kind = Binding::Kind::Active;
        else if (p.rfind("material.", 0) == 0) {
            // Drops the nine characters of "material.", leaving the property name to pass to
            // SetFloat. This test has to come before the general dotted case, which would take
            // "material" for a component type.
            b.name = p.substr(9);
            for (auto& c : g->components()) {
                const TypeInfo* ti = c->typeInfo();
                // Animators have a SetFloat of their own (parameters), not a material's.
                if (!ti || ti->name == "Animator") continue;
                for (auto* m : ti->FindMethods("SetFloat"))
                    if (m->paramTypes.size() == 2) {
                        b.comp = c.get();
                        b.kind = Binding::Kind::Material;
                        break;
                    }
                if (b.kind == Binding::Kind::Material) break;
            }
        } else if (auto dot = p.find('.'); dot != std::string::npos) {
            // Splits at the first dot: "Light.intensity" means the field `intensity` of the
            // component type `Light`.
            Component* c = g->GetComponentByTypeName(p.substr(0, dot));
            const FieldInfo* f = c && c->typeInfo() ? c->typeInfo()->FindField(p.substr(dot + 1)) : nullptr;
            if (f) {
                b.comp = c;
                b.field = f;
                b.kind = Binding::Kind::Field;
            }
        }
    }
    if (b.kind == Binding::Kind::Failed) {
        static std::set<std::string> reported;
        std::string key = root.Path() + "|" + clip_->name + "|" + t.path + "|" + t.property;
        if (reported.insert(key).second)
            Log::Warn("[Animation] {}: clip '{}' animates '{}' of '{}', which is not there", root.Path(),
                      clip_->name, t.property, t.path.empty() ? "." : t.path);
    }
}

void ClipPlayer::Apply(Binding& b, const AnimationTrack& t, const std::array<float, 4>& v) {
    // An unchanged value is not written again, so a value set by other code stays in place until
    // the track itself moves.
    if (b.hasLast && b.last == v) return;
    GameObject* g = b.go.get();
    if (!g) {
        b.kind = Binding::Kind::Failed;
        return;
    }
    b.last = v;
    b.hasLast = true;
    Vec3 v3(v[0], v[1], v[2]);
    switch (b.kind) {
        case Binding::Kind::LocalPosition:
            g->transform().SetLocalPosition(v3);
            break;
        case Binding::Kind::LocalEuler:
            // Rotations are applied as Euler angles, also for tracks named "localRotation".
            g->transform().SetLocalEulerAngles(v3);
            break;
        case Binding::Kind::LocalScale:
            g->transform().SetLocalScale(v3);
            break;
        case Binding::Kind::Active:
            g->SetActive(v[0] >= 0.5f);
            break;
        case Binding::Kind::Material: {
            Component* c = b.comp.get();
            if (!c) break;
            Arg args[2] = {b.name, v[0]};
            std::string result, error;
            Registry::Invoke(*c, "SetFloat", args, result, error);
            break;
        }
        case Binding::Kind::Field: {
            Component* c = b.comp.get();
            if (!c) break;
            // The sampled floats are shaped to the field's type: bools are true from 0.5 up, ints
            // and enums round to the nearest (1.5 gives 2), and other types get a JSON array with
            // one number per component.
            const std::string& type = b.field->typeName;
            nlohmann::json j;
            if (type == "bool")
                j = v[0] >= 0.5f;
            else if (type == "int" || type == "enum")
                j = static_cast<int>(std::lround(v[0]));
            else if (t.components == 1 && type == "float")
                j = v[0];
            else
                for (int i = 0; i < t.components; ++i) j.push_back(v[static_cast<size_t>(i)]);
            std::string err;
            if (!b.field->fromJson(*c, j, err)) {
                static std::set<std::string> reported;
                if (reported.insert(g->Path() + "|" + t.property).second)
                    Log::Warn("[Animation] {}: cannot animate '{}': {}", g->Path(), t.property, err);
            }
            break;
        }
        case Binding::Kind::Unresolved:
        case Binding::Kind::Failed:
            break;
    }
}

void ClipPlayer::Sample(GameObject& root) {
    if (!clip_) return;
    const AnimationClip* clip = clip_;
    float t = sampleTime();
    for (size_t i = 0; i < clip->tracks.size() && i < bindings_.size(); ++i) {
        Binding& b = bindings_[i];
        const AnimationTrack& tr = clip->tracks[i];
        if (b.kind == Binding::Kind::Unresolved) Resolve(b, tr, root);
        if (b.kind == Binding::Kind::Failed) continue;
        Apply(b, tr, tr.Sample(t));
        // A write may also have started another clip, which empties bindings_, so neither the old
        // tracks nor the binding reference may be used past this point.
        if (clip_ != clip) return;  // deactivating the object stopped the clip
    }
}

}  // namespace ash
