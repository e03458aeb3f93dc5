#include "core/ConversationPartner.h"

#include <mutex>

namespace {
std::mutex g_partnerLock;
ConversationPartnerRecord g_partner;
}  // namespace

namespace ConversationPartner {
ConversationPartnerRecord Get() {
    std::lock_guard<std::mutex> lock(g_partnerLock);
    return g_partner;
}

void Set(const ConversationPartnerRecord& record) {
    std::lock_guard<std::mutex> lock(g_partnerLock);
    g_partner = record;
}

void Clear() { Set(ConversationPartnerRecord{}); }

bool SetLineCountIf(uint32_t objectId, uint16_t lineCount) {
    std::lock_guard<std::mutex> lock(g_partnerLock);
    if (objectId == 0 || g_partner.objectId != objectId) return false;
    g_partner.lineCount = lineCount;
    return true;
}
}  // namespace ConversationPartner
