#include "Interface/hud/MainBarMessages.h"

#include <cstdio>

#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Network/VRKPacket.h"
#include "core/DebugLog.h"

EffectMessage DecodeEffectMessage(VRKPacket& packet) {
    EffectMessage m;
    m.id = packet.Get32();
    m.duration = packet.Get32();
    m.maximum = packet.Get32();
    m.icon = packet.Get32();
    m.name = packet.GetString();
    m.itemType = packet.Get16();
    m.fromItem = packet.GetRemaining() > 0 && packet.Get8() != 0;
    return m;
}

void HandleTextPromptMessage(uint16_t id, VRKPacket&) { V3_MainBarDlg::GetInstance().Prompts().Open(id); }

void HandleServerQuestionMessage(VRKPacket& packet) {
    const bool ask = packet.Get8() != 0;
    V3_MainBarDlg& bar = V3_MainBarDlg::GetInstance();
    if (ask)
        bar.Questions().AskServerQuestion();
    else
        bar.Questions().AcceptServerQuestion();
}

void HandleEffectMessage(VRKPacket& packet) {
    const EffectMessage m = DecodeEffectMessage(packet);
    V3_EffectStatusDlg::GetInstance().AddOrUpdateEffect(m.id, m.duration, m.maximum, m.icon, m.name, m.itemType,
                                                        m.fromItem);
}

void HandleEffectEndMessage(VRKPacket& packet) {
    const uint32_t id = packet.Get32();
    DEBUG_LOG("Dispell SpellID %lu", static_cast<unsigned long>(id));
    V3_EffectStatusDlg::GetInstance().RemoveEffect(id);
}

void ResetEffectsForReload() { V3_EffectStatusDlg::GetInstance().ClearEffects(); }

namespace {
template <uint16_t Id>
void Prompt(VRKPacket& packet) {
    HandleTextPromptMessage(Id, packet);
}
}  // namespace

void RegisterMainBarHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    if (!registerHandler) return;
    registerHandler(hudmsg::kAnswerPrompt, &Prompt<hudmsg::kAnswerPrompt>);
    registerHandler(hudmsg::kGuildPrompt, &Prompt<hudmsg::kGuildPrompt>);
    registerHandler(hudmsg::kGuildSecondPrompt, &Prompt<hudmsg::kGuildSecondPrompt>);
    registerHandler(hudmsg::kAnswerSecondPrompt, &Prompt<hudmsg::kAnswerSecondPrompt>);
    registerHandler(hudmsg::kAnswerThirdPrompt, &Prompt<hudmsg::kAnswerThirdPrompt>);
    registerHandler(hudmsg::kMessagePrompt, &Prompt<hudmsg::kMessagePrompt>);
    registerHandler(hudmsg::kServerQuestion, &HandleServerQuestionMessage);
    registerHandler(hudmsg::kEffect, &HandleEffectMessage);
    registerHandler(hudmsg::kEffectEnd, &HandleEffectEndMessage);
}
