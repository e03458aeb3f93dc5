// CKWPlayVideo: one music file played through a mixer stream, with the states stopped (0),
// paused (1) and playing (2), positions in 100-nanosecond units and a volume in percent.
// A player has no lock of its own; the mixer's lock protects its stream.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct MusicStream;

class CKWPlayVideo {
public:
    static constexpr int32_t kEFail = static_cast<int32_t>(0x80004005u);
    enum State : int32_t { kStopped = 0, kPaused = 1, kPlaying = 2 };

    CKWPlayVideo();
    virtual ~CKWPlayVideo();
    CKWPlayVideo(const CKWPlayVideo&) = delete;
    CKWPlayVideo& operator=(const CKWPlayVideo&) = delete;

    // 0 when the file plays; kEFail when it cannot be opened (traced "music: cannot open '%s'").
    // The path's components are matched without regard to case (the sound services' ResolvePath).
    int32_t Open(const std::string& path);
    void Close();
    void Play();
    void Pause();
    // Pauses and rewinds a paused or playing stream.
    void Stop();
    void TogglePause();
    void SetPosition(int64_t time100ns);
    void Rewind();
    int64_t GetPosition() const;
    int64_t GetDuration() const { return duration_; }
    void SetVolume(int percent, bool apply);
    int GetVolume() const { return volume_; }
    int32_t GetState() const { return state_; }
    MusicStream* GetStream() const { return stream_; }

    // Copies what follows the last '\' or '/' of the path into out (at most size bytes, always
    // terminated when size > 0).
    static void GetFileNameOfPath(const char* path, char* out, size_t size);
    // Attenuation of a percentage, as sound objects use it.
    static int AttenuationFromPercent(int percent);
    static void SplitHms(int64_t value, int* hours, int* minutes, int* seconds, int* total);

private:
    int64_t duration_ = 0;
    int32_t state_ = kStopped;
    int32_t volume_ = 100;
    MusicStream* stream_ = nullptr;
};
