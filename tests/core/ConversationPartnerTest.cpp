#include "core/ConversationPartner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(ConversationPartner, ReadersNeverSeeHalfWrittenRecords) {
    ConversationPartner::Clear();
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (uint32_t n = 1; n < 200000; ++n) {
            const int32_t v = static_cast<int32_t>(n);
            ConversationPartner::Set({n, v, v, v, static_cast<uint16_t>(n)});
        }
        stop = true;
    });
    int torn = 0;
    while (!stop) {
        const ConversationPartnerRecord r = ConversationPartner::Get();
        const int32_t v = static_cast<int32_t>(r.objectId);
        if (r.x != v || r.y != v || r.world != v || r.lineCount != static_cast<uint16_t>(r.objectId)) ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
}

TEST(ConversationPartner, LineCountOnlyForTheCurrentPartner) {
    ConversationPartner::Set({42, 10, 20, 1, 0});
    EXPECT_FALSE(ConversationPartner::SetLineCountIf(41, 3));
    EXPECT_FALSE(ConversationPartner::SetLineCountIf(0, 3));
    EXPECT_TRUE(ConversationPartner::SetLineCountIf(42, 3));
    EXPECT_EQ(ConversationPartner::Get().lineCount, 3);
    ConversationPartner::Clear();
    const ConversationPartnerRecord r = ConversationPartner::Get();
    EXPECT_EQ(r.objectId, 0u);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.lineCount, 0);
    EXPECT_FALSE(ConversationPartner::SetLineCountIf(0, 1));
}
