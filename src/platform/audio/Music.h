#pragma once
// Music that follows the scenes. A scene names its music with a SceneMusic component; the one music
// player, which outlives scene loads, crossfades from what is playing to it, and keeps a piece
// playing without a restart when the next scene asks for the same one.
#include "platform/audio/Audio.h"
#include "platform/core/Component.h"

namespace ash {

class SceneMusic : public Component {
  public:
    AudioClipRef clip;  // null: fade the music out
    float volume = 1;
    float crossfade = 1.5f;  // seconds
    void Start() override;
};

class MusicPlayer : public Component {
  public:
    // The player of the running engine, made (on a persistent object) when `create` and there is none.
    static MusicPlayer* Get(bool create = true);
    void CrossfadeTo(const AudioClipRef& clip, float volume, float seconds);
    // What plays, or fades in, now (null when nothing does).
    AudioClipRef current() const;
    AudioSource* incoming() const { return in_.get(); }
    AudioSource* outgoing() const { return out_.get(); }
    void Update() override;

  private:
    AudioSource* NewSource();
    void Apply();
    Ref<AudioSource> in_, out_;
    float target_ = 1, inFrom_ = 0, outFrom_ = 0;
    float elapsed_ = 0, length_ = 0;
};

}  // namespace ash
