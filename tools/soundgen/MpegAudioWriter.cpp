#include "tools/soundgen/MpegAudioWriter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundgen {
namespace {

constexpr int kBands = 32;
constexpr int kBandSamples = 12;
constexpr int kWindow = 512;
constexpr int kMaxBits = 15;  // bits per sample of an allocation of 14
constexpr int kHeaderBits = 32;
constexpr int kAllocationBits = 4 * kBands;
constexpr int kScaleBits = 6;
constexpr double kSilent = 1.0 / 32768.0;  // a subband quieter than this gets no bits

// Filter gain that makes the decoded signal as loud as the input (the decoder's synthesis window
// carries the rest).
constexpr double kAnalysisGain = 2.0;
// The cut-off sits a little above pi/64, so that two neighbouring bands still pass half of a tone
// between them each (the decoder's bands are power-complementary).
constexpr double kCutOffStretch = 1.13;

// The analysis window: a Kaiser-windowed low-pass of cut-off pi/64 (the prototype of the 32 bands),
// with the sign of every other 64-sample segment turned, as the folding of the 512 taps into 64
// needs for the cosine modulation of the bands.
const std::array<double, kWindow>& AnalysisWindow() {
    static const std::array<double, kWindow> window = [] {
        std::array<double, kWindow> w{};
        const double beta = 9.0;
        auto bessel0 = [](double x) {
            double sum = 1.0, term = 1.0;
            for (int k = 1; k < 40; ++k) {
                term *= (x / (2.0 * k)) * (x / (2.0 * k));
                sum += term;
            }
            return sum;
        };
        const double centre = kWindow / 2.0;
        for (int n = 0; n < kWindow; ++n) {
            const double t = kCutOffStretch * (n - centre) / 64.0;
            const double sinc = t == 0.0 ? 1.0 : std::sin(M_PI * t) / (M_PI * t);
            const double r = (n - centre) / centre;
            const double kaiser = bessel0(beta * std::sqrt(std::max(0.0, 1.0 - r * r))) / bessel0(beta);
            const double sign = (n / 64) % 2 ? -1.0 : 1.0;
            w[size_t(n)] = sign * kAnalysisGain * kCutOffStretch * sinc * kaiser / 64.0;
        }
        return w;
    }();
    return window;
}

const std::array<std::array<double, 64>, kBands>& Matrix() {
    static const std::array<std::array<double, 64>, kBands> m = [] {
        std::array<std::array<double, 64>, kBands> out{};
        for (int k = 0; k < kBands; ++k)
            for (int i = 0; i < 64; ++i) out[size_t(k)][size_t(i)] = std::cos((2 * k + 1) * (i - 16) * M_PI / 64.0);
        return out;
    }();
    return m;
}

// The scale factors of Layer I: 2 x 2^(-i/3), i = 0 to 62.
double ScaleFactor(int index) { return 2.0 * std::pow(2.0, -index / 3.0); }

int ScaleIndexFor(double peak) {
    int index = 0;
    while (index < 62 && ScaleFactor(index + 1) >= peak) ++index;
    return index;
}

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(uint32_t value, int bits) {
        for (int b = bits - 1; b >= 0; --b) {
            if (fill_ == 0) out_.push_back(0);
            if ((value >> b) & 1u) out_.back() |= uint8_t(0x80u >> fill_);
            fill_ = (fill_ + 1) & 7;
        }
    }

private:
    std::vector<uint8_t>& out_;
    int fill_ = 0;
};

class Analysis {
public:
    // The 32 subband samples of the next 32 input samples.
    std::array<double, kBands> Next(const float* input) {
        std::copy_backward(x_.begin(), x_.end() - 32, x_.end());
        for (int i = 0; i < 32; ++i) x_[size_t(31 - i)] = input[i];
        const auto& c = AnalysisWindow();
        std::array<double, 64> y{};
        for (int i = 0; i < 64; ++i) {
            double sum = 0.0;
            for (int j = 0; j < 8; ++j) sum += c[size_t(i + 64 * j)] * x_[size_t(i + 64 * j)];
            y[size_t(i)] = sum;
        }
        std::array<double, kBands> s{};
        const auto& m = Matrix();
        for (int k = 0; k < kBands; ++k) {
            double sum = 0.0;
            for (int i = 0; i < 64; ++i) sum += m[size_t(k)][size_t(i)] * y[size_t(i)];
            s[size_t(k)] = sum;
        }
        return s;
    }

private:
    std::array<double, kWindow> x_{};
};

int BitRateIndex(int kbps) { return kbps / 32; }

int RateCode(int rate) { return rate == 44100 ? 0 : rate == 48000 ? 1 : 2; }

}  // namespace

bool IsMpegOneRate(int rate) { return rate == 32000 || rate == 44100 || rate == 48000; }
bool IsLayerOneBitRate(int kbps) { return kbps >= 32 && kbps <= 448 && kbps % 32 == 0; }

std::vector<uint8_t> EncodeLayerOne(const std::vector<float>& samples, int rate, int kbps) {
    std::vector<uint8_t> out;
    if (!IsMpegOneRate(rate) || !IsLayerOneBitRate(kbps)) return out;
    // The filter bank delays by 512 - 31 samples: the input runs on by that much in silence.
    std::vector<float> input(samples.begin(), samples.end());
    for (float& s : input) s = std::clamp(s, -1.0f, 1.0f);
    const size_t frames = (input.size() + kWindow + kLayerOneFrameSamples - 1) / kLayerOneFrameSamples;
    input.resize(frames * kLayerOneFrameSamples, 0.0f);
    Analysis analysis;
    // A 44.1 kHz stream alternates frames of n and n + 1 four-byte slots to hold the bit rate.
    const int64_t slotsTimesRate = int64_t(12) * kbps * 1000;
    int64_t slotRemainder = 0;
    for (size_t f = 0; f < frames; ++f) {
        std::array<std::array<double, kBandSamples>, kBands> bands{};
        for (int s = 0; s < kBandSamples; ++s) {
            const std::array<double, kBands> sub = analysis.Next(&input[f * kLayerOneFrameSamples + size_t(s) * 32]);
            for (int k = 0; k < kBands; ++k) bands[size_t(k)][size_t(s)] = sub[size_t(k)];
        }
        int slots = int(slotsTimesRate / rate);
        slotRemainder += slotsTimesRate % rate;
        int padding = 0;
        if (slotRemainder >= rate) {
            slotRemainder -= rate;
            padding = 1;
        }
        slots += padding;
        const int frameBits = slots * 32;

        std::array<int, kBands> scale{};
        std::array<double, kBands> peak{};
        for (int k = 0; k < kBands; ++k) {
            for (double v : bands[size_t(k)]) peak[size_t(k)] = std::max(peak[size_t(k)], std::fabs(v));
            scale[size_t(k)] = ScaleIndexFor(peak[size_t(k)]);
        }
        // The loudest quantisation noise gets the next bits while they last.
        std::array<int, kBands> bits{};
        int budget = frameBits - kHeaderBits - kAllocationBits;
        for (;;) {
            int best = -1;
            double bestNoise = 0.0;
            for (int k = 0; k < kBands; ++k) {
                if (peak[size_t(k)] < kSilent || bits[size_t(k)] >= kMaxBits) continue;
                const int cost = bits[size_t(k)] == 0 ? kScaleBits + 2 * kBandSamples : kBandSamples;
                if (cost > budget) continue;
                const double noise = bits[size_t(k)] == 0
                                         ? peak[size_t(k)]
                                         : ScaleFactor(scale[size_t(k)]) / std::ldexp(1.0, bits[size_t(k)]);
                if (noise > bestNoise) {
                    bestNoise = noise;
                    best = k;
                }
            }
            if (best < 0) break;
            budget -= bits[size_t(best)] == 0 ? kScaleBits + 2 * kBandSamples : kBandSamples;
            bits[size_t(best)] = bits[size_t(best)] == 0 ? 2 : bits[size_t(best)] + 1;
        }

        const size_t frameStart = out.size();
        BitWriter w(out);
        w.Put(0xFFF, 12);
        w.Put(1, 1);  // MPEG-1
        w.Put(3, 2);  // Layer I
        w.Put(1, 1);  // no check word
        w.Put(uint32_t(BitRateIndex(kbps)), 4);
        w.Put(uint32_t(RateCode(rate)), 2);
        w.Put(uint32_t(padding), 1);
        w.Put(0, 1);  // private
        w.Put(3, 2);  // single channel
        w.Put(0, 2);
        w.Put(0, 1);  // not copyrighted
        w.Put(1, 1);  // original
        w.Put(0, 2);  // no emphasis
        for (int k = 0; k < kBands; ++k) w.Put(uint32_t(bits[size_t(k)] ? bits[size_t(k)] - 1 : 0), 4);
        for (int k = 0; k < kBands; ++k)
            if (bits[size_t(k)]) w.Put(uint32_t(scale[size_t(k)]), kScaleBits);
        for (int s = 0; s < kBandSamples; ++s) {
            for (int k = 0; k < kBands; ++k) {
                const int nb = bits[size_t(k)];
                if (!nb) continue;
                // Codes 0 to 2^nb - 2 stand for (2c - (2^nb - 2)) / (2^nb - 1) of the scale factor.
                const int levels = (1 << nb) - 1;
                const double x = bands[size_t(k)][size_t(s)] / ScaleFactor(scale[size_t(k)]);
                const long code = std::lround((x * levels + (levels - 1)) / 2.0);
                w.Put(uint32_t(std::clamp<long>(code, 0, levels - 1)), nb);
            }
        }
        out.resize(frameStart + size_t(slots) * 4, 0);
    }
    return out;
}

}  // namespace soundgen
