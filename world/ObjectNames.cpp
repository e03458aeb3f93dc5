// Names, name labels, chat lines and speech lines of the world objects: the list-level operations
// that the dispatcher, the world actions and the item windows call (Objects lock held by them).
#include <memory>
#include <string>

#include "Network/VRKPacket.h"
#include "display/TextFont.h"
#include "world/VisualObjectList.h"

namespace {

constexpr uint16_t kNameRequest = 152;

}  // namespace

void VisualObjectList::SendNameRequest(const VRKObject& o, uint16_t mode) {
    // The object's world cell: its view offset from the own character's cell.
    VRKPacket request;
    request.Put16(kNameRequest).Put32(o.m_id);
    request.Put16(static_cast<uint16_t>(centreX_ + o.m_viewX)).Put16(static_cast<uint16_t>(centreY_ + o.m_viewY));
    request.Put16(mode);
    Services().Send(request);
}

void VisualObjectList::ShowNameLabels(VRKObject& o, bool labelFlag, uint32_t now) {
    o.ClearTalk();
    o.RefreshLabels(labelFlag);
    o.m_nameTime = now;
}

void VisualObjectList::SetObjectName(uint32_t id, const std::string& name, int16_t show, uint32_t colour,
                                     uint16_t flags) {
    VRKObject* o = Find(id);
    if (!o) return;
    o->m_name = name;
    o->m_nameFlags = flags;
    o->m_nameColor = colour;
    if (show <= 0) return;
    // Built anew: a label keeps the colour it was made with.
    o->ReleaseLabels();
    o->RefreshLabels(show != 2);
    o->m_nameTime = Now();
}

void VisualObjectList::SetObjectGuild(uint32_t id, const std::string& text, uint32_t colour) {
    VRKObject* o = Find(id);
    if (!o) return;
    o->m_guildName = text;
    o->m_guildColor = colour;
}

void VisualObjectList::SetObjectLevel(uint32_t id, uint16_t level) {
    if (VRKObject* o = Find(id)) o->m_level = level;
}

void VisualObjectList::RequestObjectName(uint32_t id, bool force) {
    VRKObject* o = Find(id);
    if (!o) return;
    const uint32_t now = Now();
    if (!o->m_name.empty()) {
        ShowNameLabels(*o, true, now);
        return;
    }
    SendSingleNameRequest(*o, 1, force);
}

bool VisualObjectList::RequestTargetName(uint32_t id) {
    // Every frame until the name arrives, apart from the right click's pause: the frame's
    // requests neither wait for a right click's nor hold the next one back.
    const VRKObject* o = FindObject(id);
    if (!o || !o->m_name.empty()) return false;
    SendNameRequest(*o, 0);
    return true;
}

bool VisualObjectList::SendSingleNameRequest(const VRKObject& o, uint16_t mode, bool force) {
    const uint32_t now = Now();
    if (!force && m_nameRequestSent && now - m_lastNameRequestTime <= kNameRequestIntervalMs) return false;
    m_nameRequestSent = true;
    m_lastNameRequestTime = now;
    SendNameRequest(o, mode);
    return true;
}

void VisualObjectList::RequestMissingNames() {
    ObjectsHold hold(*this);
    const uint32_t now = Now();
    if (m_nameSweepDone && now - m_lastNameSweepTime <= kNameSweepIntervalMs) return;
    m_nameSweepDone = true;
    m_lastNameSweepTime = now;
    for (auto& [id, object] : objects_) {
        VRKObject& o = *object;
        if (!IsListedType(o.m_type)) continue;
        if (o.m_name.empty())
            SendNameRequest(o, 2);
        else
            ShowNameLabels(o, false, now);
    }
}

void VisualObjectList::ResetObjectLabels(uint32_t id) {
    if (VRKObject* o = Find(id)) o->ReleaseLabels();
}

bool VisualObjectList::HitTalkKeyword(uint32_t talkTargetId, int32_t x, int32_t y, std::string& sendText,
                                      int32_t& speakerId) {
    bool hit = false;
    sendText.clear();
    speakerId = 0;
    for (auto& [id, object] : objects_) {
        VRKObject& o = *object;
        if (o.m_kind != 2 || !InView(o) || !o.HasNameLabel()) continue;
        std::string text;
        int32_t speaker = 0;
        if (o.NameHitTest(talkTargetId, x, y, text, speaker)) {
            hit = true;
            sendText = text;
            speakerId = speaker;
        }
    }
    return hit;
}

bool VisualObjectList::ObjectSays(uint32_t id, const std::string& text, uint32_t colour, uint8_t facing,
                                  std::string& replacement, uint8_t nameFlag) {
    replacement.clear();
    VRKObject* o = Find(id);
    if (!o) return false;
    // What another player typed is shown exactly so: its tags, quotes, braces and at-signs are
    // characters. The game's own characters keep their markup (keyword links, colours).
    const bool player = o->m_type == objtype::kMan || o->m_type == objtype::kWoman;
    const std::string shown = player ? EncodeMixedText({{text, true}}) : text;
    if (o->m_kind == 2) {
        // A character that talks: its box names it unless the server says otherwise.
        o->ShowTalkText(shown, colour, nameFlag == 0 ? 1 : 0, static_cast<int>(id), replacement);
        if (player) replacement = JoinPieces(DecodeMixedText(replacement));
    } else {
        o->Say(shown, colour);
    }
    o->m_speechTime = Now();
    // The turn waits for the object's earlier actions; a flood of lines with facings cannot grow
    // the queue without bound.
    if (facing >= 1 && facing <= 9 && o->m_actions.GetCount() < kMaxQueuedTurns) {
        auto turn = std::make_unique<ObjectAction>();
        turn->objectId = id;
        turn->kind = ObjectAction::Turn;
        turn->direction = facing;
        o->m_actions.Push(turn.release());
    }
    return true;
}

void VisualObjectList::ShowSpeech(uint32_t id, const std::string& text, uint32_t colour) {
    if (text.empty()) return;
    const uint32_t now = Now();
    if (id != 0 && id == m_ownObject.m_id) {
        ObjectsHold hold(*this);
        m_ownObject.AddSpeech(text, now, colour);
    }
    if (VRKObject* o = FindListed(id)) o->AddSpeech(text, now, colour);
}

void VisualObjectList::ScrollSayText(uint32_t id, int16_t firstLine) {
    if (VRKObject* o = Find(id)) o->ScrollTalk(firstLine);
}

void VisualObjectList::ExpireNameLabels(VRKObject& o, uint32_t now) {
    if (o.HasLabels() && now - o.m_nameTime > kNameLabelLifeMs) o.ReleaseLabels();
}
