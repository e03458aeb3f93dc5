// The sprite database: names from the two index files ("V2DataI.did", then "V2KWSDataI.did", whose
// names replace equal names of the first) mapped to sprites in the data files "V2Data00.dda" and
// "V2KWSData00.dda"; each sprite decoded once into a V2SpriteRecord (an RGB565 surface built
// through a palette, or compact run code) and shared by every holder of its name, with reference
// counts. Names match without regard to ASCII case.
//
// Reads are checked against the data file's size before they are made, so a damaged index or
// header gives an empty sprite (or none) and a debug-log line, never a read past the end.
//
// Locks: the database lock covers the index load, the claim and end of a decode and releases;
// decoding, file reads and surface creation run without it. A fetch of a sprite that another
// thread is decoding for the first time waits for it in 5 ms polls, so concurrent first fetches
// decode once.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Clock.h"
#include "core/DataFile.h"
#include "core/Locks.h"
#include "sprites/V2SpriteRecord.h"

class CV2PalManager;

class CV2Database {
public:
    static constexpr int kReaderCount = 40;
    static constexpr uint32_t kSecondSet = 20;
    static constexpr size_t kIndexRecordSize = 324;
    static constexpr size_t kIndexNameSize = 320;
    static constexpr size_t kMaxNameLength = 255;
    static constexpr uint32_t kHeaderSize = 32;
    static constexpr uint32_t kInflateThreshold = 180;

    enum FetchMode { kKeepCompact = 0, kSurface = 1 };

    CV2Database();
    ~CV2Database();
    CV2Database(const CV2Database&) = delete;
    CV2Database& operator=(const CV2Database&) = delete;

    // The process's database.
    static CV2Database& Get();

    // The folder of the index and data files (default: the sprite data folder of the settings).
    void SetFolder(const std::string& folder);
    // The palette manager that gives the default palette (default: CV2PalManager::Get()).
    void SetPaletteManager(CV2PalManager* manager);

    // Loads the index files and opens the data files, once it has succeeded.
    void LoadIndex();
    bool IsLoaded() const { return loaded_; }

    // 1 with the name's decoded record in `record` (one reference counted), 0 when the index does
    // not hold the name or its header cannot be read. `palette` (768 bytes) converts run-coded,
    // enciphered and deflated sprites; raw sprites use the default palette. Mode 0 keeps run code
    // and deflated bodies compact unless their draw type needs a surface.
    int GetSprite(const std::string& name, V2SpriteRecord** record, const uint8_t* palette, int mode);
    // True when `record` was built before the palettes or the display were ready and a fetch with
    // `palette` would now build it properly.
    static bool CanRebuild(const V2SpriteRecord& record, const uint8_t* palette);
    // Gives back one reference; the last one frees the decoded sprite.
    void Release(const std::string& name);
    // Where a sprite lies: its offset and reader number (0 or 20).
    bool GetSpriteInfo(const std::string& name, uint32_t* offset, uint8_t* fileNumber);
    // Reads a sprite's 32 header bytes from a reader and unmasks them into `record`'s header.
    bool ReadHeader(uint8_t fileNumber, uint64_t offset, V2SpriteRecord& record);
    // Reads `length` bytes at `offset` of a reader. A range past the end of the file goes through
    // the reader's index-error path (exit code 1, "Error in Database Index.") and reads nothing.
    bool ReadData(uint8_t fileNumber, uint64_t offset, void* buffer, uint32_t length);
    // Bytes of the reader's file from `offset` on (0 past its end or for a bad reader number).
    uint64_t Available(uint8_t fileNumber, uint64_t offset);
    void Shutdown();

    static uint8_t Checksum(const uint8_t* data, size_t length);

    // Decoding of one body into `record` (header already unmasked). `name` keys enciphered bodies.
    // False when the body cannot be read; a body that reads but is malformed leaves an empty sprite.
    bool DecodeBody(const std::string& name, V2SpriteRecord& record, const uint8_t* body, size_t bodyLength,
                    const uint8_t* palette, int mode);
    // Decoded records that were handed out (tests and statistics).
    int GetReferenceCount(const std::string& name);
    // The names the index holds, as written there.
    std::vector<std::string> GetNames();
    uint64_t GetDecodeCount() const { return decodes_; }

    // Frees a record's data and surface and the record.
    static void FreeRecord(V2SpriteRecord* record);

private:
    struct Entry {
        std::string name;
        bool ready = false;
        bool busy = false;
        uint32_t offset = 0;
        int32_t refCount = 0;
        uint32_t fileNumber = 0;
        V2SpriteRecord* record = nullptr;
        // Records of earlier decodes that holders still use; freed with the last reference.
        std::vector<V2SpriteRecord*> retired;
    };

    bool LoadIndexFile(const char* fileName, uint32_t fileNumber, bool& damaged);
    Entry* Find(const std::string& name);
    V2SpriteRecord* Decode(const std::string& name, uint32_t fileNumber, uint32_t offset, const uint8_t* palette,
                           int mode);
    void FreeEntryRecords(Entry& entry);
    const uint8_t* DefaultPalette();

    void LoadRawSprite(const std::string& name, V2SpriteRecord& record, const uint8_t* body, size_t length);
    void LoadRleSprite(const std::string& name, V2SpriteRecord& record, const uint8_t* body, size_t length,
                       const uint8_t* palette, int mode);
    void LoadEncryptedSprite(const std::string& name, V2SpriteRecord& record, const uint8_t* body, size_t length,
                             const uint8_t* palette);
    void LoadPackedSprite(const std::string& name, V2SpriteRecord& record, const uint8_t* body, size_t length,
                          const uint8_t* palette, int mode);
    void BuildSurface(const std::string& name, V2SpriteRecord& record, const uint8_t* image, const uint8_t* palette);

    std::unique_ptr<DataFile[]> readers_;
    bool opened_[kReaderCount] = {};
    bool loaded_ = false;
    CriticalSectionWrapper lock_;
    std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;  // key: the name in small letters
    std::string folder_;
    CV2PalManager* palettes_ = nullptr;
    std::atomic<uint64_t> decodes_{0};
};
