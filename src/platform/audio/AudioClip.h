#pragma once
// Sound data: a clip loaded from assets/audio/<name>.wav or .ogg (by name, without extension), or made
// in code. Loading reads the header only; samples are decoded on first use. Data refers to clips by name.
#include "platform/core/FieldTraits.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

class AudioClip {
  public:
    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    size_t sampleCount() const { return frames_; }  // per channel
    float length() const {
        return frequency_ > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency_) : 0.f;
    }
    // Interleaved samples in -1..1 (decoded now if not yet); empty when the file cannot be decoded.
    const std::vector<float>& samples() const;
    const std::string& file() const { return file_; }

    // A clip from samples made in code.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency);
    // A clip of `seconds` from a function of time (mono).
    static std::shared_ptr<AudioClip> Generate(std::string name, float seconds, int frequency,
                                               const std::function<float(float)>& wave);
    // 16-bit PCM WAV file bytes of interleaved samples.
    static std::string EncodeWav(const std::vector<int16_t>& interleaved, int frequency, int channels);
    // assets/audio/<name>.wav or .ogg; shared while in use. Null with `err` set when missing or unreadable.
    static std::shared_ptr<AudioClip> Load(std::string_view name, std::string& err);

  private:
    bool ReadHeader(std::string& err);
    void Decode() const;
    std::string name_, file_;
    int frequency_ = 44100, channels_ = 1;
    size_t frames_ = 0;
    bool ogg_ = false;
    mutable bool decoded_ = false;
    mutable std::vector<float> samples_;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

template <>
struct FieldTraits<AudioClipRef> {
    static constexpr bool kHasRefs = false;
    static std::string Name() { return "sound"; }
    static std::string ToString(const AudioClipRef& c) { return c ? c->name() : "null"; }
    static bool FromString(std::string_view s, AudioClipRef& c, std::string& err) {
        if (s.empty() || s == "null") {
            c.reset();
            return true;
        }
        auto loaded = AudioClip::Load(s, err);
        if (!loaded) return false;
        c = std::move(loaded);
        return true;
    }
    // Templates so that the JSON code is compiled only where data is read (FieldTraitsJson.h).
    template <class J = nlohmann::json>
    static bool FromJson(const J& j, AudioClipRef& c, std::string& err) {
        if (j.is_null()) {
            c.reset();
            return true;
        }
        if (!j.is_string()) {
            err = "expected a sound name";
            return false;
        }
        return FromString(j.template get<std::string>(), c, err);
    }
    template <class J = nlohmann::json>
    static J ToJson(const AudioClipRef& c) {
        return c ? J(c->name()) : J(nullptr);
    }
    static bool FromArg(const Arg& a, AudioClipRef& c, std::string& err) {
        if (std::holds_alternative<std::monostate>(a)) {
            c.reset();
            return true;
        }
        if (auto* s = std::get_if<std::string>(&a)) return FromString(*s, c, err);
        err = "expected a sound name, got " + ArgToString(a);
        return false;
    }
    static void Copy(const AudioClipRef& s, AudioClipRef& d) { d = s; }
};

}  // namespace ash
