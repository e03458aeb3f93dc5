#include "SoundEngine/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "SoundEngine/Mp3Decoder.h"

namespace {

constexpr uint32_t kDecodeChunkFrames = 4096;
constexpr uint64_t kTrimAfterFrames = 16384;  // drop consumed pairs once this far past the base
constexpr uint64_t kKeepBehindFrames = 1024;  // ... keeping this many behind the play position
constexpr float kScale16 = 1.0f / 32768.0f;
constexpr float kScale8 = 1.0f / 128.0f;

}  // namespace

// PCM data shared by every voice made from it.
struct SampleData {
    std::vector<uint8_t> bytes;
    int rate = 0;
    int channels = 0;
    int bits = 0;
    int bytesPerFrame = 0;
    uint32_t frames = 0;
};

struct MixBuffer {
    std::shared_ptr<SampleData> data;
    double position = 0;
    uint8_t playing = 0;
    uint8_t loop = 0;
    float gain = 1.0f;
};

struct MusicStream {
    Mp3Decoder* decoder = nullptr;
    uint32_t channels = 0;
    int rate = 0;
    uint64_t total = 0;
    double position = 0;
    uint8_t playing = 0;
    float gain = 1.0f;
    std::vector<float> decoded;  // stereo pairs, one per source frame
    uint64_t base = 0;           // frame number of the first held pair
    std::vector<float> staging;  // one decoder read: 4096 frames of the decoder's channels
};

namespace {

struct MixerState {
    std::mutex lock;
    std::vector<MixBuffer*> voices;
    std::vector<MusicStream*> streams;
};

MixerState& State() {
    static MixerState* state = new MixerState;  // lives to the end of the process
    return *state;
}

// --- voices ---

template <int Bits>
inline float SampleAt(const uint8_t* p) {
    if constexpr (Bits == 16) {
        return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)))) * kScale16;
    } else {
        return static_cast<float>(static_cast<int>(p[0]) - 128) * kScale8;
    }
}

template <int Bits, int Channels>
inline void FrameAt(const uint8_t* bytes, uint32_t frame, float& left, float& right) {
    constexpr int bytesPerSample = Bits / 8;
    const uint8_t* p = bytes + static_cast<size_t>(frame) * bytesPerSample * Channels;
    left = SampleAt<Bits>(p);
    right = Channels == 2 ? SampleAt<Bits>(p + bytesPerSample) : left;
}

template <int Bits, int Channels>
void MixVoice(MixBuffer& voice, float* out, int n, double step) {
    const SampleData& d = *voice.data;
    const uint8_t* bytes = d.bytes.data();
    const uint32_t frames = d.frames;
    const double framesD = static_cast<double>(frames);
    // Below this position frame i0 + 1 exists, so the common case needs no end checks; the end is
    // checked whenever the position leaves that range.
    const double lastPair = framesD - 1.0;
    const bool loop = voice.loop != 0;
    const float gain = voice.gain;
    double pos = voice.position;
    int j = 0;
    for (;;) {
        for (; j < n && pos < lastPair; ++j) {
            const uint32_t i0 = static_cast<uint32_t>(pos);
            const float frac = static_cast<float>(pos - static_cast<double>(i0));
            float l0, r0, l1, r1;
            FrameAt<Bits, Channels>(bytes, i0, l0, r0);
            FrameAt<Bits, Channels>(bytes, i0 + 1, l1, r1);
            out[2 * j] += (l0 + (l1 - l0) * frac) * gain;
            out[2 * j + 1] += (r0 + (r1 - r0) * frac) * gain;
            pos += step;
        }
        // After every step, however it was taken: a step of more than one frame can leave the last
        // pair behind and land past the end, and the last step of a call must end the sound too.
        if (pos >= framesD) {
            if (loop) {
                pos = std::fmod(pos, framesD);
                continue;
            }
            voice.playing = 0;
            pos = 0;
            break;
        }
        if (j >= n) break;
        // The last frame: it leans toward frame 0 when looping, toward itself otherwise.
        const uint32_t i0 = static_cast<uint32_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        uint32_t i1 = i0 + 1;
        if (i1 >= frames) i1 = loop ? 0 : i0;
        float l0, r0, l1, r1;
        FrameAt<Bits, Channels>(bytes, i0, l0, r0);
        FrameAt<Bits, Channels>(bytes, i1, l1, r1);
        out[2 * j] += (l0 + (l1 - l0) * frac) * gain;
        out[2 * j + 1] += (r0 + (r1 - r0) * frac) * gain;
        ++j;
        pos += step;
    }
    voice.position = pos;
}

void MixOneVoice(MixBuffer& voice, float* out, int n, int outRate) {
    const SampleData& d = *voice.data;
    if (d.frames == 0) return;
    // A position outside the data can only come from a bug; never read past the end.
    if (!(voice.position >= 0) || voice.position >= static_cast<double>(d.frames)) voice.position = 0;
    const double step = static_cast<double>(d.rate) / static_cast<double>(outRate);
    if (d.bits == 16) {
        if (d.channels == 2)
            MixVoice<16, 2>(voice, out, n, step);
        else
            MixVoice<16, 1>(voice, out, n, step);
    } else {
        if (d.channels == 2)
            MixVoice<8, 2>(voice, out, n, step);
        else
            MixVoice<8, 1>(voice, out, n, step);
    }
}

// --- streams ---

inline float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// Decodes ahead so that `needed` is held, trimming consumed pairs first. Under the mixer lock.
void DecodeAhead(MusicStream& s, uint64_t needed) {
    const uint64_t p = static_cast<uint64_t>(s.position);
    uint64_t held = s.decoded.size() / 2;
    if (p > s.base + kTrimAfterFrames) {
        const uint64_t k = std::min<uint64_t>(held, p - s.base - kKeepBehindFrames);
        s.decoded.erase(s.decoded.begin(), s.decoded.begin() + static_cast<ptrdiff_t>(2 * k));
        s.base += k;
        held -= k;
    }
    if (needed < s.base + held) return;
    const uint32_t channels = s.channels;
    while (s.base + held < s.total) {
        const uint64_t got = Mp3DecoderRead(s.decoder, kDecodeChunkFrames, s.staging.data());
        if (got == 0) {
            s.total = s.base + held;  // the data ended before the announced length
            return;
        }
        const size_t old = s.decoded.size();
        s.decoded.resize(old + 2 * got);
        float* dst = s.decoded.data() + old;
        const float* src = s.staging.data();
        if (channels == 1) {
            for (uint64_t f = 0; f < got; ++f) {
                const float v = Finite(src[f]);
                dst[2 * f] = v;
                dst[2 * f + 1] = v;
            }
        } else {
            for (uint64_t f = 0; f < got; ++f) {
                dst[2 * f] = Finite(src[f * channels]);
                dst[2 * f + 1] = Finite(src[f * channels + 1]);
            }
        }
        held += got;
        if (needed < s.base + held) return;
    }
}

inline void PairAt(const MusicStream& s, uint64_t k, float& left, float& right) {
    if (k >= s.base && k - s.base < s.decoded.size() / 2) {
        const size_t i = static_cast<size_t>(k - s.base) * 2;
        left = s.decoded[i];
        right = s.decoded[i + 1];
    } else {
        left = right = 0.0f;
    }
}

void MixOneStream(MusicStream& s, float* out, int n, int outRate) {
    const double step = static_cast<double>(s.rate) / static_cast<double>(outRate);
    for (int j = 0; j < n; ++j) {
        if (!(s.position < static_cast<double>(s.total))) break;  // at its end: silent, still playing
        const uint64_t h = static_cast<uint64_t>(s.position);
        // Decoding ahead has nothing to do while frame h + 1 is held and nothing is due to go.
        if (h + 1 >= s.base + s.decoded.size() / 2 || h > s.base + kTrimAfterFrames) DecodeAhead(s, h + 1);
        if (!(s.position < static_cast<double>(s.total))) break;  // the decoder ended early
        const uint64_t k1 = h + 1 < s.total ? h + 1 : h;
        float l0, r0, l1, r1;
        PairAt(s, h, l0, r0);
        PairAt(s, k1, l1, r1);
        const float frac = static_cast<float>(s.position - static_cast<double>(h));
        out[2 * j] += (l0 + (l1 - l0) * frac) * s.gain;
        out[2 * j + 1] += (r0 + (r1 - r0) * frac) * s.gain;
        s.position += step;
        if (s.position > static_cast<double>(s.total)) s.position = static_cast<double>(s.total);
    }
}

// Finishes opening a stream whose decoder was initialised; null (and everything freed) on failure.
MusicStream* FinishOpen(Mp3Decoder* decoder) {
    if (!decoder) return nullptr;
    auto s = std::make_unique<MusicStream>();
    s->decoder = decoder;
    s->channels = Mp3DecoderChannels(decoder);
    const uint32_t rate = Mp3DecoderSampleRate(decoder);
    s->rate = rate > 0x7FFFFFFFu ? 0 : static_cast<int>(rate);
    s->total = Mp3DecoderFrameCount(decoder);
    if (s->rate <= 0 || s->total == 0 || s->channels == 0 || s->channels > 2) {
        Mp3DecoderClose(decoder);
        return nullptr;
    }
    Mp3DecoderSeek(decoder, 0);
    s->staging.assign(static_cast<size_t>(kDecodeChunkFrames) * s->channels, 0.0f);
    // Room for the whole bounded window, so that mixing never has to grow it.
    s->decoded.reserve(2 * (kTrimAfterFrames + 2 * kDecodeChunkFrames + 1024));
    MusicStream* raw = s.release();
    std::lock_guard<std::mutex> guard(State().lock);
    State().streams.push_back(raw);
    return raw;
}

}  // namespace

float MixerGainFromAttenuation(int v) {
    if (v < -9999) return 0.0f;
    if (v >= 0) return 1.0f;
    return static_cast<float>(std::pow(10.0, static_cast<double>(v) / 2000.0));
}

MixBuffer* MixerCreateBuffer(int rate, int channels, int bits, unsigned size) {
    if (rate <= 0 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return nullptr;
    const int bytesPerFrame = channels * bits / 8;
    const uint32_t frames = size / static_cast<unsigned>(bytesPerFrame);
    if (frames == 0) return nullptr;
    auto data = std::make_shared<SampleData>();
    data->rate = rate;
    data->channels = channels;
    data->bits = bits;
    data->bytesPerFrame = bytesPerFrame;
    data->frames = frames;
    data->bytes.assign(static_cast<size_t>(frames) * bytesPerFrame, bits == 8 ? 0x80 : 0x00);
    auto* voice = new MixBuffer;
    voice->data = std::move(data);
    std::lock_guard<std::mutex> guard(State().lock);
    State().voices.push_back(voice);
    return voice;
}

MixBuffer* MixerDuplicateBuffer(MixBuffer* source) {
    if (!source) return nullptr;
    auto* voice = new MixBuffer;
    std::lock_guard<std::mutex> guard(State().lock);
    voice->data = source->data;
    voice->gain = source->gain;
    State().voices.push_back(voice);
    return voice;
}

void MixerPlayBuffer(MixBuffer* voice, bool loop) {
    if (!voice) return;
    std::lock_guard<std::mutex> guard(State().lock);
    voice->loop = loop ? 1 : 0;
    voice->playing = 1;
}

void MixerStopBuffer(MixBuffer* voice) {
    if (!voice) return;
    std::lock_guard<std::mutex> guard(State().lock);
    voice->playing = 0;
}

uint32_t MixerGetBufferPosition(MixBuffer* voice) {
    if (!voice) return 0;
    std::lock_guard<std::mutex> guard(State().lock);
    return static_cast<uint32_t>(voice->position) * static_cast<uint32_t>(voice->data->bytesPerFrame);
}

void MixerWriteBuffer(MixBuffer* voice, uint32_t offset, const void* source, uint32_t count) {
    if (!voice || !source) return;
    std::lock_guard<std::mutex> guard(State().lock);
    std::vector<uint8_t>& bytes = voice->data->bytes;
    const size_t size = bytes.size();
    if (size == 0) return;
    const size_t n = std::min<size_t>(count, size);
    const auto* src = static_cast<const uint8_t*>(source);
    size_t at = offset % size;
    size_t done = 0;
    while (done < n) {
        const size_t run = std::min(n - done, size - at);
        std::memcpy(bytes.data() + at, src + done, run);
        done += run;
        at = 0;
    }
}

void MixerSetBufferVolume(MixBuffer* voice, int v) {
    if (!voice) return;
    const float gain = MixerGainFromAttenuation(v);
    std::lock_guard<std::mutex> guard(State().lock);
    voice->gain = gain;
}

void MixerReleaseBuffer(MixBuffer* voice) {
    if (!voice) return;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        auto& voices = State().voices;
        voices.erase(std::remove(voices.begin(), voices.end(), voice), voices.end());
    }
    delete voice;
}

bool MixerIsBufferPlaying(MixBuffer* voice) {
    if (!voice) return false;
    std::lock_guard<std::mutex> guard(State().lock);
    return voice->playing != 0;
}

float MixerGetBufferGain(MixBuffer* voice) {
    if (!voice) return 0.0f;
    std::lock_guard<std::mutex> guard(State().lock);
    return voice->gain;
}

uint32_t MixerGetBufferSize(MixBuffer* voice) {
    if (!voice) return 0;
    return static_cast<uint32_t>(voice->data->bytes.size());  // fixed at creation
}

MusicStream* MixerOpenStream(const std::string& path) {
    if (path.empty()) return nullptr;
    return FinishOpen(Mp3DecoderOpenFile(path.c_str()));
}

MusicStream* MixerOpenStreamFromMemory(const void* data, size_t size) {
    if (!data || size == 0) return nullptr;
    return FinishOpen(Mp3DecoderOpenMemory(data, size));
}

void MixerPlayStream(MusicStream* s) {
    if (!s) return;
    std::lock_guard<std::mutex> guard(State().lock);
    s->playing = 1;
}

void MixerPauseStream(MusicStream* s) {
    if (!s) return;
    std::lock_guard<std::mutex> guard(State().lock);
    s->playing = 0;
}

void MixerSeekStream(MusicStream* s, double seconds) {
    if (!s) return;
    std::lock_guard<std::mutex> guard(State().lock);
    double f = seconds * static_cast<double>(s->rate);
    if (!(f >= 0)) f = 0;  // negative or not a number
    if (f > static_cast<double>(s->total)) f = static_cast<double>(s->total);
    const uint64_t frame = static_cast<uint64_t>(f);
    Mp3DecoderSeek(s->decoder, frame);
    s->position = static_cast<double>(frame);
    s->decoded.clear();
    s->base = frame;
}

double MixerStreamPosition(MusicStream* s) {
    if (!s) return 0;
    std::lock_guard<std::mutex> guard(State().lock);
    return s->position / static_cast<double>(s->rate);
}

double MixerStreamLength(MusicStream* s) {
    if (!s) return 0;
    std::lock_guard<std::mutex> guard(State().lock);
    return static_cast<double>(s->total) / static_cast<double>(s->rate);
}

void MixerSetStreamVolume(MusicStream* s, int v) {
    if (!s) return;
    const float gain = MixerGainFromAttenuation(v);
    std::lock_guard<std::mutex> guard(State().lock);
    s->gain = gain;
}

void MixerCloseStream(MusicStream* s) {
    if (!s) return;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        auto& streams = State().streams;
        streams.erase(std::remove(streams.begin(), streams.end(), s), streams.end());
    }
    Mp3DecoderClose(s->decoder);
    delete s;
}

bool MixerIsStreamPlaying(MusicStream* s) {
    if (!s) return false;
    std::lock_guard<std::mutex> guard(State().lock);
    return s->playing != 0;
}

MixerStreamWindow MixerGetStreamWindow(MusicStream* s) {
    MixerStreamWindow w;
    if (!s) return w;
    std::lock_guard<std::mutex> guard(State().lock);
    w.base = s->base;
    w.pairs = s->decoded.size() / 2;
    w.total = s->total;
    w.position = s->position;
    return w;
}

void MixerMix(float* out, int frames, int outputRate) {
    if (!out || frames <= 0) return;
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    if (outputRate <= 0) return;
    std::lock_guard<std::mutex> guard(State().lock);
    for (MixBuffer* voice : State().voices) {
        if (voice->playing) MixOneVoice(*voice, out, frames, outputRate);
    }
    for (MusicStream* s : State().streams) {
        if (s->playing) MixOneStream(*s, out, frames, outputRate);
    }
    float* const end = out + 2 * static_cast<size_t>(frames);
    for (float* p = out; p != end; ++p) {
        const float v = *p;
        *p = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    }
}

void MixerAudioCallback(float* interleavedStereo, int frames, void*) { MixerMix(interleavedStereo, frames, 44100); }

size_t MixerVoiceCount() {
    std::lock_guard<std::mutex> guard(State().lock);
    return State().voices.size();
}

size_t MixerStreamCount() {
    std::lock_guard<std::mutex> guard(State().lock);
    return State().streams.size();
}
