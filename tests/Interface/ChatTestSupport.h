// What the chat tests share: the requests the chat sends, caught before the connection, and the
// messages of the chat log's page.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/ChatInput.h"
#include "Interface/chat/ChatLine.h"
#include "Interface/chat/ChatReplyTarget.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "core/ConversationPartner.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/UserSettings.h"
#include "game/GameFlow.h"

struct CaughtRequests {
    CaughtRequests() {
        SetChatPacketSink([this](const VRKPacket& p) {
            std::lock_guard<std::mutex> hold(lock);
            sent.emplace_back(p.Data(), p.Data() + p.Size());
        });
    }
    ~CaughtRequests() { SetChatPacketSink(nullptr); }
    std::vector<std::vector<uint8_t>> Take() {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<std::vector<uint8_t>> out;
        out.swap(sent);
        return out;
    }
    std::mutex lock;
    std::vector<std::vector<uint8_t>> sent;
};

// Big-endian request bytes, built the way the tests write them down.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& U8(uint32_t v) {
        b.push_back(uint8_t(v));
        return *this;
    }
    Bytes& U16(uint32_t v) {
        U8(v >> 8);
        return U8(v);
    }
    Bytes& U32(uint32_t v) {
        U16(v >> 16);
        return U16(v);
    }
    Bytes& Text(const std::string& s) {
        U16(uint32_t(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Raw(const std::string& s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
};

struct LogLine {
    std::string text;
    uint32_t colour;
    bool operator==(const LogLine&) const = default;
};

inline std::vector<LogLine> TakeLogLines() {
    std::vector<LogLine> out;
    for (const TextPageUI::Entry& e : V3_ChatLogDlg::GetInstance().Page().GetEntries())
        out.push_back({e.text, e.colour});
    V3_ChatLogDlg::GetInstance().Clear();
    return out;
}

inline void PrintTo(const LogLine& l, std::ostream* os) {
    *os << "{\"" << l.text << "\", " << std::hex << l.colour << "}";
}

// A world with the own character and no partner, the keyword emotes on, paging on, not away,
// not a game master, no current channel, nothing typed on the chat line, texts "T<id>" for every
// localized text the chat uses.
inline void ResetChatWorld() {
    Global::GetInstance().SetViewSize(800, 608);
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetLocalChatKeywordSmiles(1);
    o.SetPageEnable(1);
    o.SetLogEnabled(0);
    UserSettings::Instance().SetAfkStatus(false);
    UserSettings::Instance().SetAfkMessage("");
    PlayerRecord& p = GetPlayer();
    p.gameMaster = false;
    p.ownId = 0x01020304;
    p.loginReplyValue = 0x0A0B0C0D;
    p.x = 100;
    p.y = 200;
    SetChosenCharacterName("Hero");
    ConversationPartner::Clear();
    ChatIgnoreList::Clear();
    ChatReplyTarget::Set("");  // its change line goes with the log's clearing below
    ChatLine::GetInstance().OnComboResult(0, "");
    ChatLine::GetInstance().Edit().SetText("");  // nothing typed
    std::string json = "{\"en\": {";
    for (int id : {100, 487, 517, 619, 620, 621, 622, 623, 624, 625, 626, 1373})
        json += "\"" + std::to_string(id) + "\": \"T" + std::to_string(id) + "\", ";
    json += "\"627\": \"T627 %s\", \"628\": \"T628 %s %s\", \"1327\": \"T1327 %s\"}}";
    LocalizedTextTable::Instance().LoadFromText(json, 0);
    V3_ChatLogDlg::GetInstance().Hide();
    V3_ChatLogDlg::GetInstance().Clear();
    DeleteAllScreenCopies();
}
