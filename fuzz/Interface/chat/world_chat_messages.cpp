// Arbitrary lines said in the world and private messages through the chat family's handlers, over
// the real world objects, chat window and chat log. The first byte's lowest bit picks the message
// (0: a line said in the world, 1: a private message), its next four bits turn off
// SHOW_MONSTER_MESSAGES, LOG/USER, LOG/NPC and LOG/NPC_PERSONAL, its top three bits name the object
// under the pointer; the rest is the body after the id. A short body must throw VRKPacketException
// and nothing else; a message adds at most two lines to the log (the reply target's change and the
// message), and a sender's line never holds more than the message's bytes and its marks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/chat/WorldChatMessages.h"
#include "Network/VRKPacket.h"
#include "bench/display/CountingTextDevice.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "game/PlayerRecord.h"
#include "input/Mouse.h"
#include "world/VisualObjectList.h"

namespace {
struct WorldChatFuzzSetup {
    CountingTextDevice device;  // text is measured without the machine's fonts
    WorldChatFuzzSetup() {
        Global::GetInstance().SetViewSize(640, 480);
        GetPlayer().ownId = 1;
        VisualObjectList& objects = VisualObjectList::Instance();
        ObjectsHold held(objects);
        objects.SetOwnId(1);
        objects.SetCentre(1500, 1500);
        // A speaker of the facing type, a character that talks, a monster and a plain object.
        const uint16_t types[] = {chatmsg::kFacingSpeakerType, 20001, 14000, 20001};
        for (uint32_t i = 0; i < 4; ++i) {
            ObjectSpawn s;
            s.id = 2 + i;
            s.type = types[i];
            s.x = 1500 + int32_t(i);
            s.y = 1501;
            objects.AddObject(s);
        }
        if (VRKObject* o = objects.Find(3)) o->m_kind = 2;
        if (VRKObject* o = objects.Find(4)) o->m_kind = 4;
        ChatIgnoreList::Add("x");
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static WorldChatFuzzSetup setup;
    if (size < 1) return 0;
    CharacterOptions& options = CharacterOptions::Instance();
    options.SetShowMonsterMessages((data[0] & 2) ? 0 : 1);
    options.SetLogUser((data[0] & 4) ? 0 : 1);
    options.SetLogNpc((data[0] & 8) ? 0 : 1);
    options.SetLogNpcPersonal((data[0] & 16) ? 0 : 1);
    HoveredObjectId = data[0] >> 5;
    V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
    log.Clear();
    VRKPacket packet(data + 1, size - 1);
    try {
        if (data[0] & 1)
            HandlePrivateMessage(packet);
        else
            HandleChatLine(packet);
    } catch (const VRKPacketException&) {
        // a message cut short: the dispatcher drops it
    }
    const auto entries = log.Page().GetEntries();
    if (entries.size() > 2) std::abort();
    for (const auto& e : entries)
        if (!e.sender.empty() && e.text.size() > size + 6) std::abort();
    return 0;
}
