// Reader of one packed game data file (the sprite containers "V2Data*.dda", the sound bank "fx.vsb").
//
// Plain files: the first 4 bytes are a header that readers do not interpret; every offset passed to
// Read counts from byte 4. Scrambled files: offsets count from byte 0 and the bytes are delivered
// unscrambled. Scrambling is a position-keyed XOR: byte p of the file is XORed with
// ScrambleKey()[p & 0xFF], so any range can be read on its own and scrambling twice gives the data
// back (Scramble is also the way to produce a scrambled file).
//
// A read that would end past the end of the file reads nothing, writes a debug-log line and calls
// the index-error handler with exit code 1 and "Error in Database Index." (the start-up code points
// that handler at ExitState::SetError + RequestExit).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Locks.h"

class DataFile {
public:
    static constexpr uint32_t kPlainHeaderOffset = 4;
    static constexpr const char* kIndexErrorText = "Error in Database Index.";

    // Called for every out-of-range read: (exit code 1, kIndexErrorText). May be called from any thread.
    using IndexErrorHandler = void (*)(int exitCode, const char* message);
    static void SetIndexErrorHandler(IndexErrorHandler handler);

    DataFile();
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Opens the file read-only, notes its size and sets the read position to 0. Closes a file
    // opened before. False when the file cannot be opened (the reader then has size 0).
    bool Open(const std::string& path, bool scrambled);
    // Reads len bytes at offset (plus the header offset) into buffer. False (nothing read, buffer
    // untouched) when the range ends past the end of the file; false too on an I/O failure.
    bool Read(void* buffer, uint32_t len, uint64_t offset);
    // Whether len bytes at offset (plus the header offset) lie inside the file, without reading;
    // a range past the end takes the same index-error path as Read (exit code 1). For callers
    // that must size a buffer before they read.
    bool CheckRange(uint32_t len, uint64_t offset);
    void Close();

    bool IsOpen() const;
    uint64_t GetSize() const;          // bytes in the file, 0 when not open
    uint32_t GetHeaderOffset() const;  // 4 plain, 0 scrambled

    // XORs data with the key stream at the given absolute file offset (scrambles and unscrambles).
    static void Scramble(void* data, size_t len, uint64_t fileOffset);
    // The 256-byte key table.
    static const uint8_t* ScrambleKey();

private:
    static void ReportIndexError(uint64_t offset, uint32_t len, uint64_t size);
    bool ReadAt(uint8_t* dst, uint32_t len, uint64_t start);

    // Small reads go through a read-ahead window (index walks read a few bytes at a time); large
    // ones go straight to the caller's buffer.
    static constexpr uint32_t kWindowSize = 16 * 1024;

    mutable CriticalSectionWrapper lock_;
    int fd_ = -1;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
    std::unique_ptr<uint8_t[]> window_;
    uint64_t windowStart_ = 0;
    uint32_t windowLen_ = 0;
    uint32_t headerOffset_ = kPlainHeaderOffset;
    bool scrambled_ = false;
};
