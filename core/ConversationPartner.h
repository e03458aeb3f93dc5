// The unit the player is talking with. The world talk action writes it, the dispatcher and the
// teleport handler clear it, the speaking object sets its line count and the chat and merchant
// windows read it. Reads and writes take the whole record under one small lock, so a reader
// never sees the id of one partner with the position of another.
#pragma once
#include <cstdint>

struct ConversationPartnerRecord {
    uint32_t objectId = 0;  // 0 when the player talks with nobody
    int32_t x = 0;
    int32_t y = 0;
    int32_t world = 0;
    uint16_t lineCount = 0;  // lines of the partner's current speech
};

namespace ConversationPartner {
ConversationPartnerRecord Get();
void Set(const ConversationPartnerRecord& record);
// Sets every field to 0.
void Clear();
// Sets the line count only when objectId is the current partner; returns whether it did.
bool SetLineCountIf(uint32_t objectId, uint16_t lineCount);
}  // namespace ConversationPartner
