#include "SoundEngine/MusicPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "SoundEngine/Mixer.h"
#include "SoundEngine/SoundServices.h"

namespace {
constexpr double kUnitsPerSecond = 1e7;
}

CKWPlayVideo::CKWPlayVideo() = default;
CKWPlayVideo::~CKWPlayVideo() { Close(); }

int CKWPlayVideo::AttenuationFromPercent(int p) {
    if (p <= 0) return -10000;
    if (p >= 100) return 0;
    return static_cast<int>((1.0 - std::log10(1.0 + static_cast<double>(p) / 100.0 * 9.0)) * -10000.0);
}

int32_t CKWPlayVideo::Open(const std::string& path) {
    Close();
    if (!sound::StartAudio()) {  // the platform stream must exist
        sound::Trace("music: no output device for '" + path + "'");
        return kEFail;
    }
    // The path's components are matched without regard to case; "" when no such file exists.
    const std::string resolved = sound::ResolvePath(path);
    stream_ = resolved.empty() ? nullptr : MixerOpenStream(resolved);
    if (!stream_) {
        sound::Trace("music: cannot open '" + path + "'");
        return kEFail;
    }
    SetVolume(volume_, true);
    duration_ = static_cast<int64_t>(MixerStreamLength(stream_) * kUnitsPerSecond);
    MixerPlayStream(stream_);
    state_ = kPlaying;
    return 0;
}

void CKWPlayVideo::Close() {
    if (stream_) MixerCloseStream(stream_);
    stream_ = nullptr;
    state_ = kStopped;
    duration_ = 0;
}

void CKWPlayVideo::Play() {
    if (!stream_) return;
    MixerPlayStream(stream_);
    state_ = kPlaying;
}

void CKWPlayVideo::Pause() {
    if (!stream_) return;
    MixerPauseStream(stream_);
    state_ = kPaused;
}

void CKWPlayVideo::Stop() {
    if (!stream_ || (state_ != kPaused && state_ != kPlaying)) return;
    MixerPauseStream(stream_);
    state_ = kStopped;
    MixerSeekStream(stream_, 0.0);
}

void CKWPlayVideo::TogglePause() {
    if (!stream_) return;
    if (state_ == kPlaying)
        Pause();
    else
        Play();
}

void CKWPlayVideo::SetPosition(int64_t t) {
    if (!stream_) return;
    if (t >= duration_) {
        // The duration is truncated to 100 ns units: seek past it so the stream lands on its
        // very end rather than a frame short of it.
        MixerSeekStream(stream_, MixerStreamLength(stream_) + 1.0);
        return;
    }
    MixerSeekStream(stream_, static_cast<double>(t) / kUnitsPerSecond);
}

void CKWPlayVideo::Rewind() { SetPosition(0); }

int64_t CKWPlayVideo::GetPosition() const {
    if (!stream_) return 0;
    const double position = MixerStreamPosition(stream_);
    if (position >= MixerStreamLength(stream_)) return duration_;
    return static_cast<int64_t>(position * kUnitsPerSecond);
}

void CKWPlayVideo::SplitHms(int64_t value, int* hours, int* minutes, int* seconds, int* total) {
    const int64_t t = value / 10000000;
    const int64_t h = t / 3600;
    const int64_t m = (t - h * 3600) / 60;
    const int64_t s = t - h * 3600 - m * 60;
    if (hours) *hours = static_cast<int>(h);
    if (minutes) *minutes = static_cast<int>(m);
    if (seconds) *seconds = static_cast<int>(s);
    if (total) *total = static_cast<int>(t);
}

void CKWPlayVideo::SetVolume(int percent, bool apply) {
    volume_ = percent;
    if (apply && stream_) MixerSetStreamVolume(stream_, AttenuationFromPercent(percent));
}

void CKWPlayVideo::GetFileNameOfPath(const char* path, char* out, size_t size) {
    if (!out || size == 0) return;
    out[0] = '\0';
    if (!path) return;
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/') name = p + 1;
    }
    const size_t n = std::min(std::strlen(name), size - 1);
    std::memcpy(out, name, n);
    out[n] = '\0';
}
