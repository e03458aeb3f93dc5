// The records of the game-master panel's lists and the name list the server sends in parts: the
// names are kept in ascending order of their lower-cased bytes (so '_' and the other characters
// between the upper- and lower-case letters sort before every letter), a new name goes before the
// names equal to it, and a name whose id is already held by a name sorting before it is dropped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Copies text into a field of `size` bytes: cut to size - 1 bytes, terminated, the rest zero.
void CopyToField(char* field, size_t size, std::string_view text);

struct GmNameEntry {
    uint16_t id = 0;
    char name[100] = {};
};

struct GmRequestEntry {
    int32_t id = 0;
    char firstLine[50] = {};
    char secondLine[50] = {};
    char message[255] = {};
};

struct GmOptionEntry {
    char name[100] = {};
    uint8_t state = 0;  // 0 off, anything else on
    bool IsOn() const { return state != 0; }
};

struct GmPlayerPosition {
    char name[100] = {};
    uint16_t x = 0, y = 0, world = 0;
};

struct GmEventEntry {
    char name[256] = {};
    int32_t flag = 0, resetValue = 0, state = 0;
    bool IsOn() const { return state > 0; }
};

// -1, 0 or 1 as the lower-cased bytes of a and b compare (unsigned).
int CompareLowered(std::string_view a, std::string_view b);

// Builds the sorted name list from names arriving one by one. The order is worked out at Take,
// so adding n names costs n log n rather than the n² of inserting into an array.
class GmNameAssembler {
public:
    void Clear();
    // False when the entry is dropped because a name sorting before it has the same id.
    bool Add(uint16_t id, std::string_view name);
    size_t Size() const { return entries_.size(); }
    // The names in list order; the assembler is empty afterwards.
    std::vector<GmNameEntry> Take();

private:
    struct Pending {
        GmNameEntry entry;
        std::string lowered;
        uint32_t arrival;
    };
    std::vector<Pending> entries_;
    // Per id, the lowest lower-cased name held with it.
    std::unordered_map<uint16_t, std::string> lowestById_;
    uint32_t arrivals_ = 0;
};
