// The world's key combinations: Ctrl + the attack-mode key asks the server to turn the all-hostile
// mode over (request 198), no more than once per 100 ms; Ctrl+Shift+N stays the names key.
#include "input/WorldHotkeys.h"

#include <gtest/gtest.h>

#include <vector>

#include "Network/VRKPacket.h"
#include "core/UserSettings.h"
#include "world/ObjectServices.h"
#include "world/VisualObjectList.h"

namespace {

class SendingServices : public DetachedObjectServices {
public:
    void Send(const VRKPacket& p) override { sent.push_back(p.Bytes()); }
    std::vector<std::vector<uint8_t>> sent;
};

TEST(WorldHotkeys, TheCombatModeKeyAsksForTheHostilityToggle) {
    SendingServices svc;
    VisualObjectList objects;
    objects.SetServices(&svc);
    ManualClock clock(5000);
    HotKeyList keys;
    RegisterWorldHotkeys(keys, UserSettings::Instance().GetAttackModeKey(), objects, clock);
    const HotKey ctrlA = HotKey::Make('A', true, false, false);
    ASSERT_EQ(UserSettings::Instance().GetAttackModeKey(), 'A') << "the attack-mode key unless changed";
    EXPECT_TRUE(keys.IsRegistered(HotKey::Make('N', true, true, false)));
    EXPECT_FALSE(keys.IsRegistered(HotKey::Make('H', true, true, false)));

    ASSERT_TRUE(keys.Dispatch(ctrlA));
    ASSERT_EQ(svc.sent.size(), 1u);
    EXPECT_EQ(svc.sent[0], (std::vector<uint8_t>{0, 198, 0, 0, 0, 1})) << "mode clear: ask to set it";

    clock.Advance(99);
    keys.Dispatch(ctrlA);
    EXPECT_EQ(svc.sent.size(), 1u) << "a key held down repeats faster than 100 ms";

    clock.Advance(1);
    svc.allHostile = true;
    keys.Dispatch(ctrlA);
    ASSERT_EQ(svc.sent.size(), 2u);
    EXPECT_EQ(svc.sent[1], (std::vector<uint8_t>{0, 198, 0, 0, 0, 0})) << "mode set: ask to clear it";
}

}  // namespace
