// Map bookmarks, kept in "bookmarks.ini" in the user folder:
//   [BOOKMARKS] COUNT, BOOKMARK_<i>_WORLD, BOOKMARK_<i>_X, BOOKMARK_<i>_Y, BOOKMARK_<i>_LABEL (i from 0).
// At most 256 entries, at most one per place {world, x, y}, in order of addition. Saved at every
// change and when the object is destroyed.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct Bookmark {
    uint8_t world = 0;
    int16_t x = 0;
    int16_t y = 0;
    std::string label;
};

class Bookmarks {
public:
    static constexpr size_t kMaxEntries = 256;
    static constexpr const char* kFileName = "bookmarks.ini";
    static constexpr const char* kSection = "BOOKMARKS";

    // Loads `path` (missing or unreadable: no bookmarks).
    explicit Bookmarks(std::string path);
    ~Bookmarks();
    Bookmarks(const Bookmarks&) = delete;
    Bookmarks& operator=(const Bookmarks&) = delete;

    // The process-wide bookmarks (bookmarks.ini in UserSettings::Instance()'s user folder).
    static Bookmarks& GetInstance();

    // Appends and saves. False, changing nothing, when the place is marked already, 256 entries
    // exist or the label holds a line break.
    bool Add(uint8_t world, int16_t x, int16_t y, const std::string& label);
    // Removes the entry of that place and saves; false when there is none.
    bool Remove(uint8_t world, int16_t x, int16_t y);
    // A copy of the entries, in order of addition.
    std::vector<Bookmark> Entries() const;
    // The same into `out`, reusing its storage (for callers that read them every frame).
    void CopyEntries(std::vector<Bookmark>& out) const;
    size_t Count() const;
    bool Save() const;

private:
    void Load();
    bool SaveLocked() const;

    std::string path_;
    mutable std::mutex mutex_;
    std::vector<Bookmark> entries_;
};
