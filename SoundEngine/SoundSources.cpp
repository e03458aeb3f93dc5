#include "SoundEngine/SoundSources.h"

#include <cstdio>
#include <cstring>

#include "SoundEngine/FxBank.h"
#include "SoundEngine/SoundManager.h"
#include "SoundEngine/SoundServices.h"
#include "core/GameFileOpen.h"

// --- bank source ---

R9VSBFilter::~R9VSBFilter() { Close(); }

void R9VSBFilter::Open(const char* name, int mode) {
    if (!SoundManager::IsAudioAvailable()) return;
    Close();
    FxBank& bank = FxBank::Instance();
    const FxFormat* format = nullptr;
    int index = bank.Lookup(name, &format);
    if (index < 0) index = bank.Lookup(FxBank::kErrorSoundName, &format);
    index_ = index;
    format_ = index >= 0 ? format : nullptr;
    wave_ = WaveFormat{};
    if (!format_) return;
    const uint16_t channels = mode == 1 ? 2 : 1;
    const uint32_t bytes = format_->bits / 8;
    wave_.formatTag = 1;
    wave_.channels = channels;
    wave_.samplesPerSec = format_->rate;
    wave_.bitsPerSample = format_->bits;
    wave_.blockAlign = static_cast<uint16_t>(bytes * channels);
    wave_.avgBytesPerSec = bytes * format_->rate * channels;
    wave_.extraSize = 0;
}

void R9VSBFilter::Close() {
    if (SoundManager::IsAudioAvailable() && index_ >= 0) FxBank::Instance().Release(index_);
    index_ = -1;
    format_ = nullptr;
}

bool R9VSBFilter::Read(uint32_t from, uint32_t to, void* buffer) {
    if (!buffer || from >= to || !SoundManager::IsAudioAvailable() || index_ < 0) return false;
    if (to - from > 0x7FFFFFFFu || from > 0x7FFFFFFFu) return false;
    return FxBank::Instance().Read(index_, static_cast<int>(from), static_cast<int>(to - from), buffer) == 1;
}

uint32_t R9VSBFilter::GetSize() { return (SoundManager::IsAudioAvailable() && format_) ? format_->size : 0; }

const WaveFormat* R9VSBFilter::GetFormat() { return (SoundManager::IsAudioAvailable() && format_) ? &wave_ : nullptr; }

// --- RIFF/WAVE source ---

struct R9WaveFilter::Bytes {
    virtual ~Bytes() = default;
    virtual bool ReadAt(uint64_t offset, void* out, size_t n) = 0;
    uint64_t size = 0;
};

namespace {

struct FileBytes : R9WaveFilter::Bytes {
    std::FILE* file = nullptr;
    ~FileBytes() override {
        if (file) std::fclose(file);
    }
    bool ReadAt(uint64_t offset, void* out, size_t n) override {
        if (offset > size || n > size - offset) return false;
        if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
        return std::fread(out, 1, n, file) == n;
    }
};

struct MemoryBytes : R9WaveFilter::Bytes {
    const uint8_t* data = nullptr;
    bool ReadAt(uint64_t offset, void* out, size_t n) override {
        if (offset > size || n > size - offset) return false;
        std::memcpy(out, data + offset, n);
        return true;
    }
};

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

}  // namespace

R9WaveFilter::R9WaveFilter() = default;
R9WaveFilter::~R9WaveFilter() { Close(); }

bool R9WaveFilter::IsOpen() const { return bytes_ != nullptr; }

void R9WaveFilter::Close() { bytes_.reset(); }

int R9WaveFilter::Open(const char* fileName) {
    Close();
    dataOffset_ = 0;
    dataSize_ = 0;
    if (!fileName) return kCannotOpen;
    const std::string path = sound::ResolvePath(fileName);
    if (path.empty()) return kCannotOpen;
    auto file = std::make_unique<FileBytes>();
    file->file = OpenGameFileStream(path);
    if (!file->file) return kCannotOpen;
    std::setvbuf(file->file, nullptr, _IOFBF, 16 * 1024);
    if (fseeko(file->file, 0, SEEK_END) != 0) return kCannotOpen;
    const off_t end = ftello(file->file);
    if (end < 0) return kCannotOpen;
    file->size = static_cast<uint64_t>(end);
    bytes_ = std::move(file);
    const int result = Parse();
    if (result != kOk) Close();
    return result;
}

int R9WaveFilter::OpenMemory(const void* data, size_t size) {
    Close();
    dataOffset_ = 0;
    dataSize_ = 0;
    if (!data) return kCannotOpen;
    auto mem = std::make_unique<MemoryBytes>();
    mem->data = static_cast<const uint8_t*>(data);
    mem->size = size;
    bytes_ = std::move(mem);
    const int result = Parse();
    if (result != kOk) Close();
    return result;
}

// RIFF "WAVE" at the start, then its sub-chunks (each an id, a 32-bit size and the data, padded
// to an even length): the first "fmt " chunk gives the format, the first "data" chunk after it
// the samples. Every chunk must lie inside the RIFF chunk and the file.
int R9WaveFilter::Parse() {
    uint8_t head[12];
    if (!bytes_->ReadAt(0, head, 12)) return kNotWave;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return kNotWave;
    const uint64_t riffEnd = 8 + static_cast<uint64_t>(Le32(head + 4));
    if (riffEnd > bytes_->size || riffEnd < 12) return kBadChunk;

    bool haveFormat = false;
    uint64_t at = 12;
    while (at < riffEnd) {
        uint8_t chunk[8];
        if (riffEnd - at < 8 || !bytes_->ReadAt(at, chunk, 8)) return kBadChunk;
        const uint32_t size = Le32(chunk + 4);
        const uint64_t body = at + 8;
        if (size > riffEnd - body) return kBadChunk;
        if (!haveFormat && std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return kNoFormat;
            uint8_t block[18] = {};
            if (!bytes_->ReadAt(body, block, size < 18 ? size : 18)) return kBadChunk;
            std::memcpy(&wave_, block, sizeof(block));  // the block is little-endian, as is this machine
            if (size < 18) wave_.extraSize = 0;
            haveFormat = true;
        } else if (haveFormat && std::memcmp(chunk, "data", 4) == 0) {
            dataOffset_ = body;
            dataSize_ = size;
            return kOk;
        }
        at = body + size + (size & 1);
    }
    return haveFormat ? kNoData : kNoFormat;
}

bool R9WaveFilter::Read(uint32_t from, uint32_t to, void* buffer) {
    if (!bytes_ || !buffer || from >= to) return false;
    if (to > dataSize_) return false;  // never past the data chunk
    return bytes_->ReadAt(dataOffset_ + from, buffer, to - from);
}
