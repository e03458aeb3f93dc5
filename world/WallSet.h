// A wall set: one registered family of wall pieces that serves a run of world-graphic ids from
// its first id. Its sprites are loaded by name prefix on first use.
#pragma once
#include <cstdint>
#include <string>

class WallSet {
public:
    WallSet(std::string prefix, int32_t firstId, int32_t idCount)
        : m_prefix(std::move(prefix)), m_firstId(firstId), m_idCount(idCount) {}
    virtual ~WallSet() = default;
    // Loads the sprites of every group of the set.
    virtual void Load() {}

    const std::string& Prefix() const { return m_prefix; }
    int32_t FirstId() const { return m_firstId; }
    int32_t IdCount() const { return m_idCount; }

private:
    std::string m_prefix;
    int32_t m_firstId;
    int32_t m_idCount;
};
