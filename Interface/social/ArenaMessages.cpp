#include "Interface/social/ArenaMessages.h"

#include "Interface/social/V3_Arene1PlayDlg.h"
#include "Interface/social/V3_Arene1WaitDlg.h"
#include "Interface/social/V3_ArenePointsDlg.h"
#include "Interface/social/V3_InteractionPVPDlg.h"

namespace arenamsg {
namespace {
// The least bytes of a record (every string empty).
constexpr size_t kListRecord = 3 + 2 + 2;
constexpr size_t kStateRecord = 1 + 1 + 2 + 2 + 1 + 1;
constexpr size_t kMatchPlayer = 4 + 2 + 2 + 4 * 2;
constexpr size_t kQueuePlayer = 4 + 2;
}  // namespace

std::optional<std::vector<ArenaRecord>> DecodeList(VRKPacket& packet) {
    try {
        std::vector<ArenaRecord> out(packet.CheckedCount(packet.Get16(), kListRecord));
        for (ArenaRecord& r : out) {
            r.key1 = packet.Get8();
            r.key2 = packet.Get8();
            r.active = packet.Get8();
            r.name = packet.GetString();
            r.text = packet.GetString();
        }
        return out;
    } catch (const VRKPacketException&) {
        return std::nullopt;
    }
}

std::optional<std::vector<StateRecord>> DecodeStates(VRKPacket& packet) {
    try {
        std::vector<StateRecord> out(packet.CheckedCount(packet.Get16(), kStateRecord));
        for (StateRecord& r : out) {
            r.active = packet.Get8();
            r.state = packet.Get8();
            r.minLevel = packet.Get16();
            r.maxLevel = packet.Get16();
            r.seconds = packet.Get8();
            r.minutes = packet.Get8();
        }
        return out;
    } catch (const VRKPacketException&) {
        return std::nullopt;
    }
}

std::optional<Match> DecodeMatch(VRKPacket& packet) {
    try {
        Match m;
        m.key1 = packet.Get32();
        m.key2 = packet.Get32();
        m.minutes = packet.GetSigned16();
        m.seconds = packet.GetSigned16();
        m.leave = packet.Get8();
        m.headingNumber1 = packet.GetSigned16();
        m.headingNumber2 = packet.GetSigned16();
        m.blueScore = packet.GetSigned16();
        m.redScore = packet.GetSigned16();
        m.players.resize(packet.CheckedCount(packet.Get16(), kMatchPlayer));
        for (MatchPlayer& p : m.players) {
            p.id = packet.Get32();
            p.name = packet.GetString();
            p.team = packet.GetSigned16();
            for (int16_t& v : p.values) v = packet.GetSigned16();
        }
        return m;
    } catch (const VRKPacketException&) {
        return std::nullopt;
    }
}

std::optional<Queue> DecodeQueue(VRKPacket& packet) {
    try {
        Queue q;
        q.key1 = packet.Get32();
        q.key2 = packet.Get32();
        q.minutes = packet.GetSigned16();
        q.seconds = packet.GetSigned16();
        q.unshownValue1 = packet.GetSigned16();
        q.unshownValue2 = packet.GetSigned16();
        q.players.resize(packet.CheckedCount(packet.Get16(), kQueuePlayer));
        for (QueuePlayer& p : q.players) {
            p.id = packet.Get32();
            p.name = packet.GetString();
        }
        return q;
    } catch (const VRKPacketException&) {
        return std::nullopt;
    }
}

std::optional<Time> DecodeTime(VRKPacket& packet) {
    try {
        Time t;
        t.key1 = packet.Get32();
        t.kind = packet.Get8();
        t.key2 = packet.Get32();
        t.minutes = packet.GetSigned16();
        t.seconds = packet.GetSigned16();
        if (t.kind == kRunningKind) {
            t.left = packet.GetSigned8();
            t.right = packet.GetSigned8();
        }
        return t;
    } catch (const VRKPacketException&) {
        return std::nullopt;
    }
}

std::optional<Flag> DecodeFlag(VRKPacket& packet) {
    try {
        Flag f;
        f.progress = packet.GetSigned8();
        f.state = packet.GetSigned8();
        return f;
    } catch (const VRKPacketException&) {
        return std::nullopt;
    }
}
}  // namespace arenamsg

void HandleArenaListMessage(VRKPacket& packet) {
    auto list = arenamsg::DecodeList(packet);
    if (!list) return;
    V3_InteractionPVPDlg& w = V3_InteractionPVPDlg::GetInstance();
    {
        CriticalSectionLock hold(w.ListLock());
        w.ClearArenas();
        for (const arenamsg::ArenaRecord& r : *list) w.AddArena(r.key1, r.key2, r.active, r.name, r.text);
    }
    w.MarkListDirty();
}

void HandleArenaStatesMessage(VRKPacket& packet) {
    auto states = arenamsg::DecodeStates(packet);
    if (!states) return;
    V3_InteractionPVPDlg& w = V3_InteractionPVPDlg::GetInstance();
    {
        CriticalSectionLock hold(w.ListLock());
        for (size_t n = 0; n < states->size(); ++n) {
            const arenamsg::StateRecord& r = (*states)[n];
            w.UpdateArena(int32_t(n), r.active, r.state, r.minLevel, r.maxLevel, r.seconds, r.minutes);
        }
    }
    w.MarkStateDirty();
}

void HandleArenaMatchMessage(VRKPacket& packet) {
    auto m = arenamsg::DecodeMatch(packet);
    if (!m) return;
    V3_Arene1PlayDlg& w = V3_Arene1PlayDlg::GetInstance();
    const bool hidden = !w.IsVisible();
    {
        CriticalSectionLock hold(w.ListLock());
        w.ClearPlayers();
        w.SetMatchState(m->key1, m->key2, m->minutes, m->seconds, m->leave, m->headingNumber1, m->headingNumber2,
                        m->blueScore, m->redScore, hidden);
        for (const arenamsg::MatchPlayer& p : m->players)
            w.AddPlayer(p.id, p.name, p.values[0], p.values[1], p.values[2], p.team, p.values[3]);
    }
    w.MarkDirty();
    if (hidden) w.Open();
}

void HandleArenaQueueMessage(VRKPacket& packet) {
    auto q = arenamsg::DecodeQueue(packet);
    if (!q) return;
    V3_Arene1WaitDlg& w = V3_Arene1WaitDlg::GetInstance();
    {
        CriticalSectionLock hold(w.ListLock());
        w.ClearPlayers();
        w.SetQueueState(q->key1, q->key2, q->minutes, q->seconds, q->unshownValue1, q->unshownValue2);
        for (const arenamsg::QueuePlayer& p : q->players) w.AddPlayer(p.id, p.name);
    }
    w.MarkDirty();
    if (!q->players.empty())
        w.Open();
    else
        w.HideLocked();
}

void HandleArenaTimeMessage(VRKPacket& packet) {
    auto t = arenamsg::DecodeTime(packet);
    if (!t) return;
    if (t->kind == arenamsg::kQueuedKind) {
        V3_Arene1WaitDlg::GetInstance().SetWaitTime(t->minutes, t->seconds);
        V3_ArenePointsDlg::GetInstance().SetScores(t->key1, t->key2, 0, 0, t->minutes, t->seconds);
    } else if (t->kind == arenamsg::kRunningKind) {
        V3_Arene1WaitDlg::GetInstance().HideLocked();
        V3_ArenePointsDlg::GetInstance().SetScores(t->key1, t->key2, t->left, t->right, t->minutes, t->seconds);
    }
}

void HandleArenaFlagMessage(VRKPacket& packet) {
    if (auto f = arenamsg::DecodeFlag(packet)) V3_ArenePointsDlg::GetInstance().SetFlagState(f->state, f->progress);
}

void RegisterArenaHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    registerHandler(arenamsg::kList, &HandleArenaListMessage);
    registerHandler(arenamsg::kStates, &HandleArenaStatesMessage);
    registerHandler(arenamsg::kMatch, &HandleArenaMatchMessage);
    registerHandler(arenamsg::kQueue, &HandleArenaQueueMessage);
    registerHandler(arenamsg::kTime, &HandleArenaTimeMessage);
    registerHandler(arenamsg::kFlag, &HandleArenaFlagMessage);
}
