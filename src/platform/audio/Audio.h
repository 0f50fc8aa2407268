#pragma once
// Sound sources, the listener, the two volume groups, and the record of everything played.
//
// The audio system keeps a log of every play (source path, clip, pitch, volume, one-shot or not); tests
// and scripts read it, and a headless run does nothing else. A back end that makes sound installs an
// AudioOutput and receives voices to mix.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ash {

enum class AudioGroup { Sound, Music };
ASH_ENUM_NAMES(AudioGroup, {0, "sound"}, {1, "music"});

class AudioSource : public Component {
  public:
    AudioClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;  // play `clip` whenever the source becomes active
    bool mute = false;
    AudioGroup group = AudioGroup::Sound;
    // 0: flat, 1: positioned in the world; negative (the default): from where the source is, see
    // AudioSystem::SpatialBlend.
    float spatialBlend = -1;
    // Full volume up to `minDistance`, silent from `maxDistance`, linear between.
    float minDistance = 1, maxDistance = 30;

    void Play();
    void PlayOneShot(const AudioClipRef& c, float volumeScale = 1);
    void PlayOneShotClip(const AudioClipRef& c) { PlayOneShot(c, 1); }
    void Stop();
    void Pause();
    void UnPause();
    // The main clip only (one-shots are not counted), as usual for sources.
    bool isPlaying() const { return playing_ && !paused_; }
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    bool playing_ = false, paused_ = false;
    float time_ = 0;
    uint64_t voice_ = 0;
    float sentVolume_ = -1, sentPitch_ = 0;
};

// The ears: the listener's volume scales everything; pausing it pauses every source.
class AudioListener : public Component {
  public:
    static float volume();
    static void SetVolume(float v);
    static bool pause();
    static void SetPause(bool p);
};

struct PlayRecord {
    int64_t frame = 0;
    float time = 0;      // game time since start
    std::string source;  // object path of the source
    std::string clip;    // clip name
    float pitch = 1;
    float volume = 1;           // the source's volume x the one-shot scale
    float effectiveVolume = 1;  // with mute, group and listener applied
    bool oneShot = false;
    bool loop = false;
    AudioGroup group = AudioGroup::Sound;
    float spatialBlend = 0;  // as heard: 0 flat, 1 placed in the world
};

// Where real sound goes (the SDL back end); voices are ids the output chooses.
class AudioOutput {
  public:
    struct VoiceParams {
        float volume = 1;  // effective
        float pitch = 1;
        bool loop = false;
        float spatialBlend = 0;
        Vec3 position{0, 0, 0};
        float minDistance = 1, maxDistance = 500;
    };
    virtual ~AudioOutput() = default;
    virtual uint64_t Play(const AudioClipRef& clip, const VoiceParams& p) = 0;  // 0: could not play
    virtual void Stop(uint64_t voice) = 0;
    virtual void SetPaused(uint64_t voice, bool paused) = 0;
    virtual void SetVolume(uint64_t voice, float volume) = 0;
    virtual void SetPitch(uint64_t voice, float pitch) = 0;
    virtual void SetPosition(uint64_t /*voice*/, const Vec3& /*p*/) {}
    virtual void SetListener(const Vec3& /*position*/, const Quat& /*rotation*/) {}
};

class AudioSystem : public EngineSystem {
  public:
    const char* name() const override { return "Audio"; }
    int order() const override { return 100; }
    void PostLateUpdate() override;
    void SceneChanged(Scene&) override;

    static AudioSystem* Current();
    // The back end's output for every new engine (null: recording only).
    static void SetOutputFactory(std::function<std::unique_ptr<AudioOutput>()> f);
    void SetOutput(std::unique_ptr<AudioOutput> out) { output_ = std::move(out); }
    AudioOutput* output() const { return output_.get(); }

    const std::vector<PlayRecord>& log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // Plays of `clip` (every clip when empty), from `source` when given.
    size_t CountPlays(std::string_view clip = {}, std::string_view source = {}) const;

    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float v);
    bool listenerPaused() const { return paused_; }
    void SetListenerPaused(bool p);
    float groupVolume(AudioGroup g) const { return groups_[static_cast<int>(g)]; }
    void SetGroupVolume(AudioGroup g, float v);
    float EffectiveVolume(const AudioSource& s, float scale = 1) const;
    // How placed `s` is heard. A source that leaves it to its place (a negative blend) is heard flat
    // when it is music, on a screen-space interface, or carried with the ears (in the listener's object
    // tree, as the player's own steps and firearms are), and placed in the world otherwise.
    float SpatialBlend(const AudioSource& s) const;
    float SpatialBlend(const AudioSource& s, const GameObject* listener) const;
    // Where the ears are: the AudioListener's object, else the first active object tagged "MainCamera".
    static GameObject* Listener();
    // The interface decides which objects are drawn on the screen rather than in the world.
    static void SetScreenSpaceTest(bool (*onScreen)(const GameObject&));

  private:
    friend class AudioSource;
    void Record(const AudioSource& s, const AudioClip& c, float scale, bool oneShot);
    void Track(AudioSource* s);

    std::unique_ptr<AudioOutput> output_;
    std::vector<PlayRecord> log_;
    std::vector<Ref<AudioSource>> playing_;
    float listenerVolume_ = 1;
    bool paused_ = false;
    float groups_[2] = {1, 1};
};

}  // namespace ash
