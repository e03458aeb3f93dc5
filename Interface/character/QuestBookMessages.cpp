#include "Interface/character/QuestBookMessages.h"

namespace questmsg {
namespace {
// The smallest record of each list: what its fixed fields and empty texts take.
constexpr size_t kMinListRecord = 2 + 4 + 2 + 1 + 2;
constexpr size_t kMinDetailRecord = 2 + 4 + 2 + 1 + 2 + 1;
constexpr size_t kMinThirdRecord = 2 + 2 + 2;

// The list's count from the message: a negative one is an empty list, one the message cannot hold
// throws before anything is read for it.
size_t QuestBookMessagesCount(VRKPacket& p, size_t leastRecordBytes) {
    const int32_t n = p.GetSigned32();
    return n < 0 ? 0 : p.CheckedCount(uint64_t(n), leastRecordBytes);
}
}  // namespace

std::vector<QuestListRecord> DecodeList(VRKPacket& p) {
    std::vector<QuestListRecord> out;
    const size_t n = QuestBookMessagesCount(p, kMinListRecord);
    for (size_t i = 0; i < n; ++i) {
        QuestListRecord q;
        q.id = p.Get16();
        q.colour = p.Get32();
        q.level = p.Get16();
        q.value = p.Get8();
        q.name = p.GetString();
        out.push_back(std::move(q));
    }
    return out;
}

std::vector<QuestDetailRecord> DecodeDetails(VRKPacket& p) {
    std::vector<QuestDetailRecord> out;
    const size_t n = QuestBookMessagesCount(p, kMinDetailRecord);
    for (size_t i = 0; i < n; ++i) {
        QuestDetailRecord q;
        q.id = p.Get16();
        q.colour = p.Get32();
        q.level = p.Get16();
        q.currentStep = p.Get8();
        q.name = p.GetString();
        const uint8_t steps = p.Get8();
        for (int s = 0; s < steps; ++s) q.steps.push_back(p.GetString());
        if (q.id != 0) out.push_back(std::move(q));
    }
    return out;
}

std::vector<QuestPage3Record> DecodeThird(VRKPacket& p) {
    std::vector<QuestPage3Record> out;
    const size_t n = QuestBookMessagesCount(p, kMinThirdRecord);
    for (size_t i = 0; i < n; ++i) {
        QuestPage3Record e;
        e.id = p.Get16();
        e.level = p.Get16();
        e.name = p.GetString();
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace questmsg

namespace {
// The page's data is replaced under its list lock (inside the setter); the lock is left before
// the opening takes the UI lock.
template <typename Page>
void OpenIfHidden(Page& page) {
    page.MarkDirty();
    if (!page.IsVisible()) page.Toggle();
}
}  // namespace

void HandleQuestListMessage(VRKPacket& packet) {
    auto quests = questmsg::DecodeList(packet);
    V3_QuestBookP1& page = V3_QuestBookP1::GetInstance();
    page.SetQuests(std::move(quests));
    OpenIfHidden(page);
}

void HandleQuestTextMessage(VRKPacket& packet) {
    const uint16_t id = packet.Get16();
    const std::string text = packet.GetString();
    V3_QuestBookP1::GetInstance().SetQuestText(id, text);
}

void HandleQuestDetailsMessage(VRKPacket& packet) {
    auto quests = questmsg::DecodeDetails(packet);
    V3_QuestBookP2& page = V3_QuestBookP2::GetInstance();
    page.SetQuests(std::move(quests));
    OpenIfHidden(page);
}

void HandleQuestThirdPageMessage(VRKPacket& packet) {
    auto entries = questmsg::DecodeThird(packet);
    V3_QuestBookP3& page = V3_QuestBookP3::GetInstance();
    page.SetEntries(std::move(entries));
    OpenIfHidden(page);
}

void RegisterQuestBookHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    registerHandler(questmsg::kList, &HandleQuestListMessage);
    registerHandler(questmsg::kText, &HandleQuestTextMessage);
    registerHandler(questmsg::kDetails, &HandleQuestDetailsMessage);
    registerHandler(questmsg::kThird, &HandleQuestThirdPageMessage);
}
