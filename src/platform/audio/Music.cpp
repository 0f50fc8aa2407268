/*
 * Fades between two audio sources on one persistent object, in_ rising to the target volume and
 * out_ falling to silence. SceneMusic::Start hands its clip to CrossfadeTo, which sets the start
 * volumes and the length; Update then advances the time and Apply works out both volumes from it.
 */
#include "platform/audio/Music.h"

#include "platform/core/GameObject.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"

#include <algorithm>

namespace ash {

void SceneMusic::Start() {
    // With no clip, no player is created: if none exists there is nothing to fade out.
    if (MusicPlayer* p = MusicPlayer::Get(clip != nullptr)) p->CrossfadeTo(clip, volume, crossfade);
}

MusicPlayer* MusicPlayer::Get(bool create) {
    if (auto* p = FindObjectOfType<MusicPlayer>()) return p;
    if (!create || !Engine::Current()) return nullptr;
    GameObject* go = GameObject::Create("_MUSIC_");
    DontDestroyOnLoad(go);
    return go->AddComponent<MusicPlayer>();
}

AudioSource* MusicPlayer::NewSource() {
    auto* s = gameObject().AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = true;
    s->group = AudioGroup::Music;
    return s;
}

AudioClipRef MusicPlayer::current() const {
    AudioSource* s = in_.get();
    return s && s->isPlaying() ? s->clip : nullptr;
}

void MusicPlayer::CrossfadeTo(const AudioClipRef& clip, float volume, float seconds) {
    AudioSource* in = in_.get();
    bool same =
        in && clip && in->clip && in->isPlaying() && (in->clip == clip || in->clip->name() == clip->name());
    if (!same) {
        // The piece fading in becomes the one fading out; one already fading out is cut.
        if (AudioSource* old = out_.get()) old->Stop();
        out_ = in;
        // Fades from its present volume, so a piece interrupted halfway up does not jump.
        outFrom_ = in ? in->volume : 0;
        in = nullptr;
        if (clip) {
            // Takes the source that is not fading out, so two sources are enough however often the
            // music changes.
            for (AudioSource* s : gameObject().GetComponents<AudioSource>())
                if (s != out_.get()) {
                    in = s;
                    break;
                }
            if (!in) in = NewSource();
            in->clip = clip;
            in->volume = 0;
            in->Play();
        }
        in_ = in;
    }
    target_ = std::max(volume, 0.f);
    // When the same piece goes on, this is its present volume, and only the level glides to the
    // new target.
    inFrom_ = in ? in->volume : 0;
    length_ = std::max(seconds, 0.f);
    elapsed_ = 0;
    Apply();
}

void MusicPlayer::Update() {
    elapsed_ += Time::unscaledDeltaTime();
    Apply();
}

void MusicPlayer::Apply() {
    // A zero length counts as finished at once. From 0 to 0.8 over 1.5 seconds, 0.75 seconds gives
    // k = 0.5 and volume 0.4.
    float k = length_ > 0 ? std::clamp(elapsed_ / length_, 0.f, 1.f) : 1.f;
    if (AudioSource* in = in_.get()) in->volume = inFrom_ + (target_ - inFrom_) * k;
    if (AudioSource* out = out_.get()) {
        out->volume = outFrom_ * (1 - k);
        if (k >= 1) {
            out->Stop();
            out_ = nullptr;
        }
    }
}

ASH_REGISTER(SceneMusic, Component) {
    t.Field("clip", &SceneMusic::clip);
    t.Field("volume", &SceneMusic::volume);
    t.Field("crossfade", &SceneMusic::crossfade);
}

ASH_REGISTER(MusicPlayer, Component) {}

}  // namespace ash
