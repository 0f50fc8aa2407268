/*
 * Plays one clip at a time from a list, with a queue of clips to follow. Names are turned into
 * indexes into `clips`, and both the current clip and the queue hold those indexes, so stored
 * clips must keep their positions. Advance moves the player, samples the pose onto the object and
 * passes to the next queued clip when one finishes. Events raised on the way may start or stop
 * clips, so StartClip and Stop bump a generation counter that Advance compares to notice it. The
 * component is registered with AnimationSystem only while enabled.
 */
#include "platform/animation/Animation.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

int Animation::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimationClip* Animation::GetClip(const std::string& name) const {
    int i = IndexOf(name);
    return i < 0 ? nullptr : &clips[static_cast<size_t>(i)];
}

// An empty `clip` means the first in the list; a name that matches none gives null rather than
// falling back to the first.
const AnimationClip* Animation::defaultClip() const {
    if (clip.empty()) return clips.empty() ? nullptr : &clips.front();
    return GetClip(clip);
}

float Animation::ClipLength(const std::string& name) const {
    const AnimationClip* c = GetClip(name);
    return c ? c->length : -1.f;
}

void Animation::AddClip(AnimationClip c) {
    // Clips are addressed by index while playing: keep the playing one where it is.
    std::string playing = currentClip();
    // A known name is replaced in its own slot, so indexes held in the queue still name the same
    // clip. If it is the one playing, it is stopped first, which also empties the queue.
    if (int i = IndexOf(c.name); i >= 0) {
        if (i == current_) Stop();
        clips[static_cast<size_t>(i)] = std::move(c);
        return;
    }
    clips.push_back(std::move(c));
    if (!playing.empty()) {
        current_ = IndexOf(playing);
        player_.Start(clips[static_cast<size_t>(current_)]);
    }
}

// The name need not belong to a clip, so a speed can be set before its clip is added.
void Animation::SetClipSpeed(const std::string& name, float s) {
    for (auto& [n, v] : clipSpeeds_)
        if (n == name) {
            v = s;
            return;
        }
    clipSpeeds_.emplace_back(name, s);
}

float Animation::ClipSpeed(const std::string& name) const {
    for (auto& [n, v] : clipSpeeds_)
        if (n == name) return v;
    return 1;
}

void Animation::Report(const std::string& name) {
    // The set remembers names already reported, so a call repeated every frame warns once per
    // name.
    if (reported_.insert(name).second)
        Log::Warn("[Animation] {}: there is no clip '{}'", gameObjectPtr() ? gameObject().Path() : "?", name);
}

bool Animation::StartClip(int index) {
    current_ = index;
    ++generation_;
    player_.Start(clips[static_cast<size_t>(index)]);
    return true;
}

bool Animation::Play() {
    const AnimationClip* c = defaultClip();
    if (!c) {
        Report(clip.empty() ? "(default)" : clip);
        return false;
    }
    return Play(c->name);
}

bool Animation::Play(const std::string& name) {
    int i = IndexOf(name);
    if (i < 0) {
        Report(name);
        return false;
    }
    if (!isActiveAndEnabled()) return false;
    // Cleared even when the clip is already playing: that call does not restart it, but does
    // cancel whatever was to follow.
    queue_.clear();
    if (i == current_ && player_.active()) return true;
    return StartClip(i);
}

bool Animation::PlayQueued(const std::string& name) {
    int i = IndexOf(name);
    if (i < 0) {
        Report(name);
        return false;
    }
    if (!isActiveAndEnabled()) return false;
    // With nothing playing there is no clip end to wait for, so it starts at once.
    if (!player_.active()) return StartClip(i);
    if (queue_.size() >= 64) return false;  // something queues faster than clips play
    queue_.push_back(i);
    return true;
}

void Animation::Stop() {
    player_.Reset();
    current_ = -1;
    queue_.clear();
    ++generation_;
}

void Animation::Stop(const std::string& name) {
    int i = IndexOf(name);
    if (i < 0) return;
    std::erase(queue_, i);
    if (i == current_) {
        // Stop() empties the queue, so the entries for other clips are set aside and put back.
        auto rest = queue_;
        Stop();
        queue_ = rest;
    }
}

void Animation::Rewind() {
    if (player_.active()) player_.SetTime(0);
}

bool Animation::IsPlaying(const std::string& name) const {
    return player_.active() && current_ >= 0 && clips[static_cast<size_t>(current_)].name == name;
}

std::string Animation::currentClip() const {
    return player_.active() && current_ >= 0 ? clips[static_cast<size_t>(current_)].name : std::string();
}

void Animation::OnEnable() {
    if (auto* s = AnimationSystem::Get()) s->Add(this);
    // The check keeps a component with no usable default clip from logging a warning each time it
    // is enabled.
    if (playAutomatically && defaultClip()) Play();
}

void Animation::OnDisable() {
    // Nothing survives disabling, neither the clip nor the queue, so enabling again begins afresh.
    Stop();
    if (auto* s = AnimationSystem::Get()) s->Remove(this);
}

void Animation::Advance(float dt) {
    // One call can run through several short queued clips; the bound stops a chain of zero-length
    // ones from looping on.
    for (int guard = 0; guard < 64 && player_.active() && current_ >= 0; ++guard) {
        uint64_t gen = generation_;
        const AnimationClip& c = clips[static_cast<size_t>(current_)];
        float rate = speed * ClipSpeed(c.name);
        // The callback tells the player whether this clip is still the one in charge; it turns
        // false once an event starts or stops something.
        auto r = player_.Advance(dt * rate, c.wrapMode, gameObject(), [&] { return generation_ == gen; });
        if (generation_ != gen) return;  // an event changed what plays
        // Sampled before the finish is handled, so a clip's last pose is applied before the next
        // one takes over.
        player_.Sample(gameObject());
        if (generation_ != gen || !r.finished) return;
        if (queue_.empty()) {
            player_.Reset();
            current_ = -1;
            ++generation_;
            return;
        }
        int next = queue_.front();
        queue_.pop_front();
        StartClip(next);
        // Leftover is in clip time, so it is divided by the rate to get frame time back: at rate
        // 2, a leftover of 0.05 returns 0.025 seconds, which the next clip scales by its own rate.
        // A rate that is not positive passes on 0, and the next clip is still sampled in this
        // call.
        dt = rate > 0 ? r.leftover / rate : 0;  // the rest of this frame goes to the queued clip
    }
}

ASH_REGISTER(Animation, Component) {
    t.Field("clips", &Animation::clips);
    t.Field("clip", &Animation::clip);
    t.Field("playAutomatically", &Animation::playAutomatically);
    t.Field("useUnscaledTime", &Animation::useUnscaledTime);
    t.Field("speed", &Animation::speed);
    // The casts choose between overloads; both forms are registered under one name.
    t.Method("Play", static_cast<bool (Animation::*)()>(&Animation::Play));
    t.Method("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play));
    t.Method("PlayQueued", &Animation::PlayQueued);
    t.Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
    t.Method("Stop", static_cast<void (Animation::*)(const std::string&)>(&Animation::Stop));
    t.Method("Rewind", &Animation::Rewind);
    t.Method("isPlaying", &Animation::isPlaying);
    t.Method("IsPlaying", &Animation::IsPlaying);
    t.Method("currentClip", &Animation::currentClip);
    t.Method("ClipLength", &Animation::ClipLength);
    t.Method("SetClipSpeed", &Animation::SetClipSpeed);
}

}  // namespace ash
