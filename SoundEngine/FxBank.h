// The sound-effect bank "fx.vsb" in the sound-effect folder, read (scrambled) through DataFile.
//
// Layout of the plain bytes, little-endian, offsets from byte 0:
//   u32 entry count N, then N records back to back:
//   u8 name length L, L name bytes, u32 data offset (absolute), u32 data size, u16 rate, u8 bits.
// The sample bytes are raw PCM: 8-bit unsigned or 16-bit signed; the bank stores no channel count.
//
// The index is read once, on the first lookup. The record count, every record and every entry's
// data range are checked against the file size: a count that cannot fit rejects the index, a
// record that runs past the end stops the walk (the records before it are kept), and an entry
// whose data lies outside the file is left out.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DataFile.h"
#include "core/Locks.h"

// Shared by every holder of a bank entry until the entry's reference count drops to 0.
struct FxFormat {
    uint16_t rate = 0;
    uint8_t bits = 0;
    uint32_t size = 0;
};

class FxBank {
public:
    static constexpr const char* kFileName = "fx.vsb";
    static constexpr const char* kErrorSoundName = "General error sound";

    struct Entry {
        std::string name;
        uint32_t offset = 0;
        uint32_t size = 0;
        uint16_t rate = 0;
        uint8_t bits = 0;
        uint32_t refs = 0;
        std::unique_ptr<FxFormat> format;
    };

    // The process-wide bank.
    static FxBank& Instance();

    FxBank();
    ~FxBank();
    FxBank(const FxBank&) = delete;
    FxBank& operator=(const FxBank&) = delete;

    // Reads the index (once; later calls do nothing). Called by Lookup on first use.
    void Load();
    // Entry index of a name (ASCII case ignored, the first match wins), or -1. Counts a reference
    // and gives the entry's shared format record.
    int Lookup(const char* name, const FxFormat** format);
    // Reads length bytes at offset within the entry's data; 1 on success, 0 when nothing was
    // read (no destination, length 0, a range outside the entry, or a failed read).
    int Read(int index, int offset, int length, void* destination);
    // Drops one reference; the last frees the entry's format record.
    void Release(int index);
    // Closes the file and empties the bank; later lookups find nothing.
    void Close();
    // Empties the bank and lets the next lookup read the index again (tests, reloads).
    void Reset();

    // Where the bank is read from; "" uses the sound-effect folder.
    void SetPath(const std::string& path);

    uint32_t GetEntryCount();
    uint32_t GetRefCount(int index);

    // Reads an index through `read(buffer, length, offset)` from a file of `size` bytes. False
    // when the index was rejected or cut short (entries holds what was good).
    using ReadFn = std::function<bool(void* buffer, uint32_t length, uint64_t offset)>;
    static bool ParseIndex(const ReadFn& read, uint64_t size, std::vector<Entry>& entries);

private:
    void CloseLocked();

    CriticalSectionWrapper lock_;
    DataFile file_;
    std::vector<Entry> entries_;
    uint32_t cursor_ = 0;
    bool loaded_ = false;
    bool closed_ = false;
    std::string path_;
};
