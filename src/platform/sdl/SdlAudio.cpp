/*
 * Plays clips as SDL_mixer channels, each voice known to callers by a number. Play gets a
 * converted chunk from ChunkFor, starts it on a channel and lets Place set volume and panning.
 * voices_ maps a voice to its channel and channelVoice_ maps back; a voice owns its channel only
 * while both agree, which ChannelOf checks for the methods that touch the mixer. Capture is
 * separate: PostMix appends the mixed output to captured_ under captureMutex_, shared with
 * StartCapture and Captured.
 */
#include "platform/sdl/SdlAudio.h"

#include "platform/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ash::sdl {

SdlAudioOutput::SdlAudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("sound: {}", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warn("sound: {}", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Uint16 format = 0;
    // The device may open at another rate or channel count than requested, and Convert must
    // produce what it really has.
    Mix_QuerySpec(&rate_, &format, &channels_);
    // 0 marks a channel without a voice; ids start at 1.
    channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(32)), 0);
    open_ = true;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (!open_) return;
    // The callback holds a pointer to this object, so it goes first; channels then halt before
    // their chunks are freed, and the chunks before the mixer closes.
    StopCapture();
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<int16_t> SdlAudioOutput::Convert(const AudioClip& clip, float pitch, int rate, int channels) {
    const std::vector<float>& in = clip.samples();
    int srcCh = std::max(1, clip.channels());
    size_t frames = in.size() / srcCh;
    // Also keeps the unsigned `frames - 1` below from wrapping round.
    if (frames == 0 || rate <= 0 || channels <= 0) return {};
    double step = double(clip.frequency()) * std::max(pitch, 0.05f) / rate;  // source frames per output frame
    // The last output frame never starts past the last source frame: 100 frames at 22050 Hz for a
    // 44100 Hz device give step 0.5 and floor(99 / 0.5) + 1 = 199 frames, the last at position 99.
    size_t outFrames = static_cast<size_t>(std::floor((frames - 1) / step)) + 1;
    std::vector<int16_t> out(outFrames * channels);
    for (size_t f = 0; f < outFrames; ++f) {
        double pos = f * step;
        size_t i = static_cast<size_t>(pos);
        double t = pos - i;
        size_t j = std::min(i + 1, frames - 1);
        for (int c = 0; c < channels; ++c) {
            int sc = std::min(c, srcCh - 1);  // mono goes to both sides
            double v = in[i * srcCh + sc] * (1 - t) + in[j * srcCh + sc] * t;
            out[f * channels + c] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        }
    }
    return out;
}

void SdlAudioOutput::Placement(const VoiceParams& p, const Vec3& listener, const Quat& rot, int& angle,
                               int& distance) {
    // Into the listener's own axes, so the angle is relative to where it faces.
    Vec3 local = glm::inverse(rot) * (p.position - listener);
    float d = glm::length(local);
    // The lower bound avoids dividing by zero when both distances are equal. With 1 and 11, a
    // source 6 away fades 0.5, which a blend of 1 turns into distance 128.
    float range = std::max(p.maxDistance - p.minDistance, 1e-3f);
    float fade = std::clamp((d - p.minDistance) / range, 0.f, 1.f);  // linear roll-off between the two
    float blend = std::clamp(p.spatialBlend, 0.f, 1.f);
    distance = static_cast<int>(std::lround(fade * 255 * blend));
    angle = 0;
    // A source at the listener, or straight above or below, has no direction and stays ahead.
    if (blend > 0 && (std::abs(local.x) > 1e-4f || std::abs(local.z) > 1e-4f)) {
        float a = std::atan2(local.x, local.z) * math::kRad2Deg;  // +X is to the right: clockwise
        // Wraps into 0..359: -90 (left) becomes 270.
        angle = (static_cast<int>(std::lround(a)) % 360 + 360) % 360;
    }
}

SdlAudioOutput::Chunk* SdlAudioOutput::ChunkFor(const AudioClipRef& clip, float pitch) {
    // Pitches that round to the same hundredth share one chunk, and conversion uses the rounded
    // value, so the data does not depend on which came first.
    int cents = static_cast<int>(std::lround(pitch * 100));
    auto key = std::make_pair(static_cast<const AudioClip*>(clip.get()), cents);
    auto it = chunks_.find(key);
    // The key is a bare address, which can be reused; an expired weak pointer locks to null and so
    // never matches the live clip.
    if (it != chunks_.end() && it->second.clip.lock() == clip) return &it->second;
    if (it != chunks_.end()) {  // a new clip at an old clip's address
        Mix_FreeChunk(it->second.chunk);
        chunks_.erase(it);
    }
    Chunk c;
    c.clip = clip;
    c.data = Convert(*clip, cents / 100.f, rate_, channels_);
    if (c.data.empty()) return nullptr;
    Chunk& stored = chunks_.emplace(key, std::move(c)).first->second;
    // The mixer chunk points into `data` without copying it, so it is made only once the vector
    // sits in its map node, which later insertions do not move.
    stored.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stored.data.data()),
                                     static_cast<Uint32>(stored.data.size() * sizeof(int16_t)));
    if (!stored.chunk) {
        chunks_.erase(key);
        return nullptr;
    }
    return &stored;
}

int SdlAudioOutput::ChannelOf(uint64_t voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return -1;
    int ch = it->second.channel;
    // The channel may have been handed to a later voice, whose id then stands here.
    return ch >= 0 && size_t(ch) < channelVoice_.size() && channelVoice_[ch] == voice ? ch : -1;
}

void SdlAudioOutput::Place(int ch, const VoiceParams& p) {
    float gain = 1;
    if (p.spatialBlend <= 0) {
        Mix_SetPosition(ch, 0, 0);
    } else {
        // The mixer's own distance never reaches silence, so the fade goes into the channel's volume
        // and the mixer only pans.
        int angle = 0, distance = 0;
        Placement(p, listener_, listenerRotation_, angle, distance);
        gain = 1 - static_cast<float>(distance) / 255.f;
        Mix_SetPosition(ch, static_cast<Sint16>(angle), 0);
    }
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(p.volume * gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

uint64_t SdlAudioOutput::Play(const AudioClipRef& clip, const VoiceParams& p) {
    if (!open_ || !clip) return 0;
    // Voices whose channel went to someone else are over.
    std::erase_if(voices_,
                  [&](const auto& kv) { return ChannelOf(kv.first) < 0 || !Mix_Playing(kv.second.channel); });
    Chunk* c = ChunkFor(clip, p.pitch);
    if (!c) return 0;
    int ch = Mix_PlayChannel(-1, c->chunk, p.loop ? -1 : 0);
    // Every channel is busy: double them, 32 to 64 to 128, and try once more. At 128 the sound is
    // dropped and Play returns 0.
    if (ch < 0 && channelVoice_.size() < 128) {
        channelVoice_.resize(
            static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(channelVoice_.size()) * 2)), 0);
        ch = Mix_PlayChannel(-1, c->chunk, p.loop ? -1 : 0);
    }
    if (ch < 0) return 0;
    uint64_t id = nextVoice_++;
    channelVoice_[ch] = id;
    voices_[id] = Voice{ch, p};
    Place(ch, p);
    return id;
}

void SdlAudioOutput::Stop(uint64_t voice) {
    int ch = ChannelOf(voice);
    if (ch >= 0) {
        Mix_HaltChannel(ch);
        channelVoice_[ch] = 0;
    }
    voices_.erase(voice);
}

void SdlAudioOutput::SetPaused(uint64_t voice, bool paused) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

void SdlAudioOutput::SetVolume(uint64_t voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Voice& v = voices_[voice];
    // Kept in the parameters because Place works out the channel's volume afresh from volume and
    // distance together.
    v.params.volume = volume;
    Place(ch, v.params);
}

void SdlAudioOutput::SetPitch(uint64_t voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params.pitch = pitch;
}

void SdlAudioOutput::SetPosition(uint64_t voice, const Vec3& p) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Voice& v = voices_[voice];
    v.params.position = p;
    Place(ch, v.params);
}

void SdlAudioOutput::SetListener(const Vec3& position, const Quat& rotation) {
    // Voices already playing take this up the next time Place runs for them.
    listener_ = position;
    listenerRotation_ = rotation;
}

int SdlAudioOutput::MixerVolume(uint64_t voice) const {
    int ch = ChannelOf(voice);
    // A volume of -1 asks the mixer for the current value without changing it.
    return ch >= 0 ? Mix_Volume(ch, -1) : -1;
}

void SdlAudioOutput::PostMix(void* self, uint8_t* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    std::lock_guard lock(out->captureMutex_);
    size_t n = static_cast<size_t>(bytes) / sizeof(int16_t);
    // The inner min keeps the unsigned subtraction from wrapping. With a limit of 1000 and 900
    // held, a block of 512 adds 100; after that, blocks are dropped until Captured empties the
    // buffer.
    n = std::min(n, out->captureLimit_ - std::min(out->captureLimit_, out->captured_.size()));
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    out->captured_.insert(out->captured_.end(), samples, samples + n);
}

void SdlAudioOutput::StartCapture(float maxSeconds) {
    if (!open_) return;
    {
        std::lock_guard lock(captureMutex_);
        captured_.clear();
        // Cut to whole frames before multiplying by the channels, so the limit never splits a
        // frame.
        captureLimit_ = static_cast<size_t>(std::max(maxSeconds, 0.f) * rate_) * channels_;
    }
    // Called outside the lock: the mixer takes its own lock here, which the audio thread holds
    // while PostMix waits for captureMutex_.
    if (!capturing_) Mix_SetPostMix(&SdlAudioOutput::PostMix, this);
    capturing_ = true;
}

std::vector<int16_t> SdlAudioOutput::Captured() {
    std::lock_guard lock(captureMutex_);
    return std::exchange(captured_, {});
}

void SdlAudioOutput::StopCapture() {
    if (!capturing_) return;
    Mix_SetPostMix(nullptr, nullptr);  // returns once the mixer is out of the callback
    capturing_ = false;
}

bool SdlAudioOutput::IsPlaying(uint64_t voice) const {
    int ch = ChannelOf(voice);
    // The mixer counts a paused channel as playing, hence the second test.
    return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

}  // namespace ash::sdl
