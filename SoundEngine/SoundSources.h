// Sources of sound bytes for sound buffers: the abstract R9Filter, the bank source R9VSBFilter
// (one entry of "fx.vsb") and the RIFF/WAVE file source R9WaveFilter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The wave format record, laid out as the 18-byte format block of a WAVE file's "fmt " chunk.
#pragma pack(push, 1)
struct WaveFormat {
    uint16_t formatTag = 0;  // 1 = PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};
#pragma pack(pop)
static_assert(sizeof(WaveFormat) == 18, "the format block is 18 bytes");

struct FxFormat;

class R9Filter {
public:
    // Copies the source's bytes [from, to) into buffer; true on success.
    virtual bool Read(uint32_t from, uint32_t to, void* buffer) = 0;
    // Size of the sound data in bytes.
    virtual uint32_t GetSize() = 0;
    // The source's wave format, or null.
    virtual const WaveFormat* GetFormat() = 0;

protected:
    ~R9Filter() = default;
};

// One sound of the effect bank. Does nothing while audio is unavailable.
class R9VSBFilter : public R9Filter {
public:
    R9VSBFilter() = default;
    ~R9VSBFilter();
    R9VSBFilter(const R9VSBFilter&) = delete;
    R9VSBFilter& operator=(const R9VSBFilter&) = delete;

    // Looks the sound up (a missing name falls back to "General error sound") and fills the
    // wave format: 2 channels for mode 1, else 1.
    void Open(const char* name, int mode);
    // Gives the bank entry back.
    void Close();

    bool Read(uint32_t from, uint32_t to, void* buffer) override;
    uint32_t GetSize() override;
    const WaveFormat* GetFormat() override;

    int GetIndex() const { return index_; }

private:
    const FxFormat* format_ = nullptr;
    WaveFormat wave_;
    int index_ = -1;
};

// A RIFF/WAVE source: the "fmt " block and the "data" chunk of a file.
class R9WaveFilter : public R9Filter {
public:
    // Results of Open.
    enum Result : int {
        kOk = 0,
        kCannotOpen = 257,  // file missing or unreadable
        kNotWave = 258,     // no RIFF chunk of form "WAVE" at the start
        kBadChunk = 259,    // a chunk header or size that runs past its container or the file
        kNoFormat = 260,    // no "fmt " chunk, or one shorter than 16 bytes
        kNoData = 261,      // no "data" chunk
    };

    R9WaveFilter();
    ~R9WaveFilter();
    R9WaveFilter(const R9WaveFilter&) = delete;
    R9WaveFilter& operator=(const R9WaveFilter&) = delete;

    // Opens and parses a WAVE file; 0 on success, else one of the results above (closed then).
    int Open(const char* fileName);
    // The same over bytes in memory, which must outlive the source.
    int OpenMemory(const void* data, size_t size);
    void Close();
    bool IsOpen() const;

    bool Read(uint32_t from, uint32_t to, void* buffer) override;
    uint32_t GetSize() override { return dataSize_; }
    const WaveFormat* GetFormat() override { return &wave_; }

    uint64_t GetDataOffset() const { return dataOffset_; }

    struct Bytes;

private:
    int Parse();

    std::unique_ptr<Bytes> bytes_;
    uint64_t dataOffset_ = 0;
    uint32_t dataSize_ = 0;
    WaveFormat wave_;
};
