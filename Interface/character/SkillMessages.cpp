#include "Interface/character/SkillMessages.h"

#include "Interface/character/Skills.h"
#include "Interface/character/V3_StatsDlg.h"
#include "world/VRKPlayer.h"

void HandleSkillListMessage(VRKPacket& packet) {
    std::vector<skills::SkillInfo> list = skills::DecodeSkillList(packet);
    {
        CriticalSectionLock player(VRKPlayer::Instance().LockObject());
        skills::SkillList::Instance().Replace(std::move(list));
    }
    V3_StatsDlg::GetInstance().Skills().SetSkills();
}

void RegisterSkillHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    registerHandler(skills::kSkillListMessage, &HandleSkillListMessage);
}
