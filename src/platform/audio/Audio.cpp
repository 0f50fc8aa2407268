/*
 * Starts and stops sounds for sources and keeps a clock for each looped or single playback, so a
 * source knows when it has ended even with no audio output. Play hands the clip to the output,
 * keeps the returned voice number (0 means none) and enters the source in the system's list. Once
 * a frame PostLateUpdate moves the clocks, ends or wraps them, sends changed volume, pitch and
 * position to the voices, and drops finished sources. One-shots are handed over and logged but not
 * tracked.
 */
#include "platform/audio/Audio.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <cmath>

namespace ash {

namespace {
// Held inside a function so it is built on first use, whatever order the static objects of the
// program are initialized in.
std::function<std::unique_ptr<AudioOutput>()>& OutputFactory() {
    static std::function<std::unique_ptr<AudioOutput>()> f;
    return f;
}

// The comma expression turns the registration call into an initializer, so it runs during static
// initialization. The output factory is looked up when the system is created; one set after that
// has no effect on it, and with none set the system runs without output.
[[maybe_unused]] const bool g_registered = (Engine::RegisterSystemFactory([](Engine&) {
                                                auto s = std::make_unique<AudioSystem>();
                                                if (auto& f = OutputFactory()) s->SetOutput(f());
                                                return s;
                                            }),
                                            true);

bool (*g_onScreen)(const GameObject&) = nullptr;

const GameObject* RootOf(const GameObject* go) {
    while (go && go->parent()) go = go->parent();
    return go;
}

// `volume` is passed in finished, with mute, group and listener already applied; the other values
// are read from the source at this moment.
AudioOutput::VoiceParams Params(const AudioSystem& sys, const AudioSource& s, float volume, bool loop) {
    AudioOutput::VoiceParams p;
    p.volume = volume;
    p.pitch = s.pitch;
    p.loop = loop;
    p.spatialBlend = sys.SpatialBlend(s);
    p.position = s.transform().position();
    p.minDistance = s.minDistance;
    p.maxDistance = s.maxDistance;
    return p;
}

bool CanPlay(const AudioSource& s) {
    if (s.isActiveAndEnabled()) return true;
    Log::Warn("[Audio] {}: cannot play a disabled audio source",
              s.gameObjectPtr() ? s.gameObject().Path() : "?");
    return false;
}
}  // namespace

// --- source ---

void AudioSource::Play() {
    AudioSystem* sys = AudioSystem::Current();
    if (!clip || !sys || !CanPlay(*this)) return;
    // The old voice must go before its number is overwritten, or it would sound on with nothing
    // left to stop it.
    if (voice_ && sys->output()) sys->output()->Stop(voice_);
    voice_ = 0;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    sys->Record(*this, *clip, 1, false);
    float v = sys->EffectiveVolume(*this);
    if (AudioOutput* out = sys->output()) {
        voice_ = out->Play(clip, Params(*sys, *this, v, loop));
        // A voice begun while the listener is paused is held at once; SetListenerPaused(false)
        // releases it later.
        if (voice_ && sys->listenerPaused()) out->SetPaused(voice_, true);
    }
    // PostLateUpdate compares against these to send volume and pitch when they differ.
    sentVolume_ = v;
    sentPitch_ = pitch;
    sys->Track(this);
}

// The voice number is not kept, so a later Stop, Pause or volume change on the source does not
// reach this sound, and isPlaying's state is untouched.
void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
    AudioSystem* sys = AudioSystem::Current();
    if (!c || !sys || !CanPlay(*this)) return;
    sys->Record(*this, *c, volumeScale, true);
    if (AudioOutput* out = sys->output())
        out->Play(c, Params(*sys, *this, sys->EffectiveVolume(*this, volumeScale), false));
}

void AudioSource::Stop() {
    if (AudioSystem* sys = AudioSystem::Current(); sys && sys->output() && voice_) sys->output()->Stop(voice_);
    voice_ = 0;
    playing_ = paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (AudioSystem* sys = AudioSystem::Current(); sys && sys->output() && voice_)
        sys->output()->SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    // While the listener is paused the voice stays held; clearing the source's own flag is enough
    // for SetListenerPaused to resume it.
    if (AudioSystem* sys = AudioSystem::Current(); sys && sys->output() && voice_ && !sys->listenerPaused())
        sys->output()->SetPaused(voice_, false);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

// --- listener ---

float AudioListener::volume() {
    auto* s = AudioSystem::Current();
    return s ? s->listenerVolume() : 1.f;
}
void AudioListener::SetVolume(float v) {
    if (auto* s = AudioSystem::Current()) s->SetListenerVolume(v);
}
bool AudioListener::pause() {
    auto* s = AudioSystem::Current();
    return s && s->listenerPaused();
}
void AudioListener::SetPause(bool p) {
    if (auto* s = AudioSystem::Current()) s->SetListenerPaused(p);
}

// --- system ---

AudioSystem* AudioSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetOutputFactory(std::function<std::unique_ptr<AudioOutput>()> f) {
    OutputFactory() = std::move(f);
}

// Product of four factors, floored at 0 but not capped: volume 0.5, scale 1, group 0.8 and
// listener 0.5 give 0.2.
float AudioSystem::EffectiveVolume(const AudioSource& s, float scale) const {
    if (s.mute) return 0;
    return std::max(0.f, s.volume * scale * groupVolume(s.group) * listenerVolume_);
}

float AudioSystem::SpatialBlend(const AudioSource& s) const {
    // A set blend is answered here without searching for the listener.
    return s.spatialBlend >= 0 ? std::min(s.spatialBlend, 1.f) : SpatialBlend(s, Listener());
}

// Zero or more is an explicit blend, capped at 1 (1.5 gives 1). A negative value means decide
// here: flat for music, for objects the screen test accepts and for sources under the same root as
// the ears; fully spatial otherwise.
float AudioSystem::SpatialBlend(const AudioSource& s, const GameObject* ears) const {
    if (s.spatialBlend >= 0) return std::min(s.spatialBlend, 1.f);
    if (s.group == AudioGroup::Music || !s.gameObjectPtr()) return 0;
    const GameObject& go = s.gameObject();
    if (g_onScreen && g_onScreen(go)) return 0;
    if (ears && RootOf(ears) == RootOf(&go)) return 0;
    return 1;
}

// Falls back to an active object tagged MainCamera when no AudioListener is found; may be null.
GameObject* AudioSystem::Listener() {
    if (auto* l = FindObjectOfType<AudioListener>()) return &l->gameObject();
    for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera"))
        if (go->activeInHierarchy()) return go;
    return nullptr;
}

void AudioSystem::SetScreenSpaceTest(bool (*onScreen)(const GameObject&)) {
    g_onScreen = onScreen;
}

void AudioSystem::SetListenerVolume(float v) {
    listenerVolume_ = std::clamp(v, 0.f, 1.f);
}

void AudioSystem::SetGroupVolume(AudioGroup g, float v) {
    groups_[static_cast<int>(g)] = std::clamp(v, 0.f, 1.f);
}

void AudioSystem::SetListenerPaused(bool p) {
    if (paused_ == p) return;
    paused_ = p;
    if (!output_) return;
    // Sources paused on their own are skipped, so lifting the listener's pause does not start
    // them.
    for (auto& r : playing_)
        if (AudioSource* s = r.get(); s && s->voice_ && !s->paused_) output_->SetPaused(s->voice_, p);
}

// Runs before the output is asked for a voice, so plays are logged without an output too.
void AudioSystem::Record(const AudioSource& s, const AudioClip& c, float scale, bool oneShot) {
    PlayRecord r;
    r.frame = Time::frameCount();
    r.time = Time::time();
    r.source = s.gameObject().Path();
    r.clip = c.name();
    r.pitch = s.pitch;
    r.volume = s.volume * scale;
    r.effectiveVolume = EffectiveVolume(s, scale);
    r.oneShot = oneShot;
    r.loop = !oneShot && s.loop;
    r.group = s.group;
    r.spatialBlend = SpatialBlend(s);
    log_.push_back(std::move(r));
}

size_t AudioSystem::CountPlays(std::string_view clip, std::string_view source) const {
    return static_cast<size_t>(std::count_if(log_.begin(), log_.end(), [&](const PlayRecord& r) {
        // An empty clip or source name matches every record.
        return (clip.empty() || r.clip == clip) && (source.empty() || r.source == source);
    }));
}

// One entry per source: a second, after a restart, would move its clock twice a frame.
void AudioSystem::Track(AudioSource* s) {
    if (std::none_of(playing_.begin(), playing_.end(),
                     [s](const Ref<AudioSource>& r) { return r.get() == s; }))
        playing_.emplace_back(s);
}

void AudioSystem::PostLateUpdate() {
    // Unscaled time, so the clocks do not follow the game's time scale.
    float dt = Time::unscaledDeltaTime();
    // The ears first, so this frame's sources are placed against where they are now.
    GameObject* ears = output_ ? Listener() : nullptr;
    if (ears) output_->SetListener(ears->transform().position(), ears->transform().rotation());
    for (auto& r : playing_) {
        AudioSource* s = r.get();
        if (!s || !s->playing_) continue;
        // A negative pitch counts as 0 and leaves the clock standing.
        if (!s->paused_ && !paused_) s->time_ += dt * std::max(0.f, s->pitch);
        float len = s->clip ? s->clip->length() : 0.f;
        if (s->time_ >= len) {
            if (s->loop && len > 0) {
                // Keeps the overshoot: a 2 s loop at 2.1 s goes on from 0.1 s. A length of 0 takes
                // the other branch and ends, even when looping.
                s->time_ = std::fmod(s->time_, len);
            } else {
                s->playing_ = false;
                s->time_ = 0;
                if (output_ && s->voice_) output_->Stop(s->voice_);
                s->voice_ = 0;
                continue;
            }
        }
        if (output_ && s->voice_) {
            float v = EffectiveVolume(*s);
            if (v != s->sentVolume_) output_->SetVolume(s->voice_, s->sentVolume_ = v);
            if (s->pitch != s->sentPitch_) output_->SetPitch(s->voice_, s->sentPitch_ = s->pitch);
            // Flat sounds need no position updates.
            if (SpatialBlend(*s, ears) > 0) output_->SetPosition(s->voice_, s->transform().position());
        }
    }
    // Removal waits until the loop is over because erasing inside it would invalidate its
    // iterators. Sources ended by Stop leave the list here as well.
    std::erase_if(playing_, [](const Ref<AudioSource>& r) { return !r || !r->playing_; });
}

// Drops entries whose source is gone; surviving sources keep playing across the change.
void AudioSystem::SceneChanged(Scene&) {
    std::erase_if(playing_, [](const Ref<AudioSource>& r) { return !r; });
}

ASH_REGISTER(AudioSource, Component) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Field("group", &AudioSource::group);
    t.Field("spatialBlend", &AudioSource::spatialBlend);
    t.Field("minDistance", &AudioSource::minDistance);
    t.Field("maxDistance", &AudioSource::maxDistance);
    t.Method("Play", &AudioSource::Play);
    t.Method("PlayOneShot", &AudioSource::PlayOneShotClip);
    t.Method("PlayOneShot", &AudioSource::PlayOneShot);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
    t.Method("isPlaying", &AudioSource::isPlaying);
}

ASH_REGISTER(AudioListener, Component) {}

}  // namespace ash
