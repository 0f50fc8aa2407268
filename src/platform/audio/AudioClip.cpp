/*
 * Turns a sound name into a shared clip, or builds a clip from samples made in code. Load checks
 * the name, picks the file on disk and reads its header into a new clip, which a process-wide
 * cache remembers by file path. The samples stay unread until samples() is first called, which
 * decodes the file by the Ogg or WAV route into interleaved floats. The WAV header parser runs
 * twice for a loaded clip, once for its length and once to find the bytes to decode.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace ash {

namespace {
// Sound names come from data: a relative path inside assets/audio, nothing more.
bool SafeName(std::string_view n) {
    if (n.empty() || n.front() == '/' || n.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound includes n.size() so that a trailing slash is caught: for "a/" the second pass
    // starts at 2, finds an empty segment and refuses the name.
    while (start <= n.size()) {
        size_t end = n.find('/', start);
        std::string_view seg =
            n.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Unsigned, so that bytes of 0x80 and above, as in UTF-8 names, are not taken for negative
    // values and refused.
    for (unsigned char c : n)
        if (c < 0x20) return false;
    return true;
}

// Little-endian whatever the host. The top byte is widened before the shift because shifting it as
// an int could reach the sign bit.
uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

struct WavInfo {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::streamoff dataAt = 0;
    uint32_t dataSize = 0;
};

// Walks the chunks up to "data", leaving the position and size of the sample bytes in w. The
// format chunk has to come first, since the walk ends at the data.
bool ReadWav(const std::string& file, WavInfo& w, std::string& err) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[12];
    if (!in.read(reinterpret_cast<char*>(h), 12) || std::memcmp(h, "RIFF", 4) != 0 ||
        std::memcmp(h + 8, "WAVE", 4) != 0) {
        err = file + ": not a WAV file";
        return false;
    }
    bool haveFmt = false;
    unsigned char ch[8];
    while (in.read(reinterpret_cast<char*>(ch), 8)) {
        uint32_t size = U32(ch + 4);
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            unsigned char f[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16)) break;
            w.format = U16(f);
            w.channels = U16(f + 2);
            w.rate = static_cast<int>(U32(f + 4));
            w.bits = U16(f + 14);
            if (w.format == 0xFFFE && size >= 40) {  // extensible: the sub-format's first two bytes
                unsigned char x[24];
                if (!in.read(reinterpret_cast<char*>(x), 24)) break;
                w.format = U16(x + 8);
                in.seekg(size - 40, std::ios::cur);
            } else {
                in.seekg(size - 16, std::ios::cur);
            }
            haveFmt = true;
        } else if (std::memcmp(ch, "data", 4) == 0) {
            w.dataAt = in.tellg();
            w.dataSize = size;
            break;
        } else {
            // RIFF chunks are padded to an even length: a chunk of 5 bytes takes up 6.
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    // dataAt can stand for "not found" at 0 because a data chunk never starts before the 12-byte
    // file header ends.
    if (!haveFmt || w.dataAt == 0) {
        err = file + ": WAV without format or data";
        return false;
    }
    // Callers rely on this check: it keeps bits / 8 and the channel count above zero where they
    // divide by them, and leaves 32-bit PCM as the last case in Decode.
    bool pcm = w.format == 1 && (w.bits == 8 || w.bits == 16 || w.bits == 24 || w.bits == 32);
    bool flt = w.format == 3 && w.bits == 32;
    if ((!pcm && !flt) || w.channels < 1 || w.channels > 8 || w.rate <= 0) {
        err = file + ": unsupported WAV encoding";
        return false;
    }
    return true;
}

std::mutex g_cacheMutex;
std::map<std::string, std::weak_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::weak_ptr<AudioClip>> c;
    return c;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency) {
    auto c = std::make_shared<AudioClip>();
    c->name_ = std::move(name);
    c->channels_ = std::max(1, channels);
    c->frequency_ = std::max(1, frequency);
    // Counted before the move below empties the vector. Samples that don't fill a frame are not
    // counted: 5 samples in 2 channels make 2 frames.
    c->frames_ = interleaved.size() / static_cast<size_t>(c->channels_);
    c->samples_ = std::move(interleaved);
    // Keeps samples() from calling Decode, as there is no file behind this clip.
    c->decoded_ = true;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::Generate(std::string name, float seconds, int frequency,
                                               const std::function<float(float)>& wave) {
    // Half a second at 8000 Hz gives 4000 samples, and sample 2000 asks the wave for time 0.25. A
    // negative length gives an empty clip.
    size_t n = static_cast<size_t>(std::max(0.f, seconds) * static_cast<float>(frequency));
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = std::clamp(wave(static_cast<float>(i) / static_cast<float>(frequency)), -1.f, 1.f);
    return Create(std::move(name), std::move(s), 1, frequency);
}

bool AudioClip::ReadHeader(std::string& err) {
    if (ogg_) {
        int e = 0;
        stb_vorbis* v = stb_vorbis_open_filename(file_.c_str(), &e, nullptr);
        if (!v) {
            err = file_ + ": not a readable Ogg Vorbis file";
            return false;
        }
        stb_vorbis_info info = stb_vorbis_get_info(v);
        channels_ = info.channels;
        frequency_ = static_cast<int>(info.sample_rate);
        frames_ = stb_vorbis_stream_length_in_samples(v);
        stb_vorbis_close(v);
        return true;
    }
    WavInfo w;
    if (!ReadWav(file_, w, err)) return false;
    channels_ = w.channels;
    frequency_ = w.rate;
    // Bytes divided by the size of a frame: 400 bytes of 16-bit stereo are 400 / 4 = 100 frames.
    frames_ = w.dataSize / static_cast<uint32_t>(w.channels * (w.bits / 8));
    return true;
}

// Const because it fills only the mutable sample cache.
void AudioClip::Decode() const {
    // Set before the work, so a file that fails is logged once and stays empty instead of being
    // tried again on each samples() call.
    decoded_ = true;
    if (file_.empty()) return;
    if (ogg_) {
        int ch = 0, rate = 0;
        short* out = nullptr;
        int frames = stb_vorbis_decode_filename(file_.c_str(), &ch, &rate, &out);
        if (frames < 0 || !out) {
            Log::Error("[Audio] {}: cannot decode", file_);
            return;
        }
        samples_.resize(static_cast<size_t>(frames) * static_cast<size_t>(ch));
        for (size_t i = 0; i < samples_.size(); ++i) samples_[i] = static_cast<float>(out[i]) / 32768.f;
        // The decoder allocates this buffer with malloc and leaves it to the caller to free.
        std::free(out);
        return;
    }
    WavInfo w;
    std::string err;
    if (!ReadWav(file_, w, err)) {
        Log::Error("[Audio] {}", err);
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    in.seekg(w.dataAt);
    std::vector<unsigned char> raw(w.dataSize);
    in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    // A file cut short yields just the bytes that were read; the division below then drops a
    // partial last sample.
    raw.resize(static_cast<size_t>(in.gcount()));
    size_t bytes = static_cast<size_t>(w.bits / 8);
    size_t n = raw.size() / bytes;
    samples_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char* p = raw.data() + i * bytes;
        float v = 0;
        if (w.format == 3) {
            uint32_t u = U32(p);
            std::memcpy(&v, &u, 4);
        } else if (w.bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1 and 128 becomes
            // 0.
            v = (static_cast<float>(p[0]) - 128.f) / 128.f;
        } else if (w.bits == 16) {
            v = static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.f;
        } else if (w.bits == 24) {
            // The three bytes go into the top of the integer so that the shift back down extends
            // the sign: 00 00 80 becomes -8388608, which scales to -1.
            int32_t s = (p[0] << 8) | (p[1] << 16) | (static_cast<int32_t>(p[2]) << 24);
            v = static_cast<float>(s >> 8) / 8388608.f;
        } else {
            v = static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.f;
        }
        samples_[i] = v;
    }
}

const std::vector<float>& AudioClip::samples() const {
    if (!decoded_) Decode();
    return samples_;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name, std::string& err) {
    if (!SafeName(name)) {
        err = "'" + std::string(name) + "' is not a sound name (a relative path inside assets/audio)";
        return nullptr;
    }
    Engine* e = Engine::Current();
    if (!e) {
        err = "no engine to load sounds from";
        return nullptr;
    }
    std::string base = e->assetsDir() + "/audio/" + std::string(name);
    std::string file;
    bool ogg = false;
    std::error_code ec;
    // When both files exist, the .wav wins.
    if (std::filesystem::is_regular_file(base + ".wav", ec))
        file = base + ".wav";
    else if (std::filesystem::is_regular_file(base + ".ogg", ec)) {
        file = base + ".ogg";
        ogg = true;
    } else {
        err = "no sound file " + base + ".wav or .ogg";
        return nullptr;
    }
    // Held through the header read, so two threads asking for the same file end up with one clip.
    std::lock_guard lock(g_cacheMutex);
    if (auto cached = Cache()[file].lock()) return cached;
    auto c = std::make_shared<AudioClip>();
    c->name_ = name;
    c->file_ = file;
    c->ogg_ = ogg;
    if (!c->ReadHeader(err)) return nullptr;
    // A weak reference, so the cache doesn't keep a clip alive; once its last user lets go, the
    // next Load reads the file anew. A failed header never gets here and is retried next time.
    Cache()[file] = c;
    return c;
}

std::string AudioClip::EncodeWav(const std::vector<int16_t>& samples, int rate, int channels) {
    return wav::Encode16(samples, rate, channels);
}

}  // namespace ash
