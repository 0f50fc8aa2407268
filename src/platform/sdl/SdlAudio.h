#pragma once
// Sound through SDL2_mixer: one mixer channel per voice, clips converted to the device's rate (and
// resampled for pitch) once and kept, volume per voice, distance fading (in the channel's volume, down
// to silence at the source's maximum distance) and panning for positioned sources. With SDL_AUDIODRIVER=dummy
// it runs silently.
#include "platform/audio/Audio.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace ash::sdl {

class SdlAudioOutput : public AudioOutput {
  public:
    SdlAudioOutput();
    ~SdlAudioOutput() override;
    bool ok() const { return open_; }

    uint64_t Play(const AudioClipRef& clip, const VoiceParams& p) override;
    void Stop(uint64_t voice) override;
    void SetPaused(uint64_t voice, bool paused) override;
    void SetVolume(uint64_t voice, float volume) override;
    // A voice keeps the pitch it started with; the next play uses the new one.
    void SetPitch(uint64_t voice, float pitch) override;
    void SetPosition(uint64_t voice, const Vec3& p) override;
    void SetListener(const Vec3& position, const Quat& rotation) override;

    bool IsPlaying(uint64_t voice) const;
    // The mixer channel's volume (0..128) with distance applied, or -1 when the voice is over.
    int MixerVolume(uint64_t voice) const;
    int deviceRate() const { return rate_; }
    int deviceChannels() const { return channels_; }

    // Keeps what the mixer sends to the device from now on (16-bit interleaved at the device's rate),
    // up to `maxSeconds`; Captured hands it over and keeps capturing.
    void StartCapture(float maxSeconds);
    std::vector<int16_t> Captured();
    void StopCapture();

    // `clip` at the device's rate and channel count, `pitch` times faster (16-bit interleaved).
    static std::vector<int16_t> Convert(const AudioClip& clip, float pitch, int rate, int channels);
    // Mixer distance (0 near .. 255 far) and angle (degrees clockwise from ahead) of a positioned voice.
    static void Placement(const VoiceParams& p, const Vec3& listener, const Quat& listenerRotation,
                          int& angle, int& distance);

  private:
    struct Chunk {
        std::weak_ptr<AudioClip> clip;
        std::vector<int16_t> data;
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        int channel = -1;
        VoiceParams params;
    };
    Chunk* ChunkFor(const AudioClipRef& clip, float pitch);
    int ChannelOf(uint64_t voice) const;
    void Place(int channel, const VoiceParams& p);

    bool open_ = false;
    int rate_ = 44100, channels_ = 2;
    std::map<std::pair<const AudioClip*, int>, Chunk> chunks_;
    std::map<uint64_t, Voice> voices_;
    std::vector<uint64_t> channelVoice_;
    uint64_t nextVoice_ = 1;
    static void PostMix(void* self, uint8_t* stream, int bytes);
    std::mutex captureMutex_;
    std::vector<int16_t> captured_;
    size_t captureLimit_ = 0;
    bool capturing_ = false;
    Vec3 listener_{0, 0, 0};
    Quat listenerRotation_{1, 0, 0, 0};
};

}  // namespace ash::sdl
