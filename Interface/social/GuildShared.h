// What the guild window's files share among themselves (the window, its log and settings popups
// and its prompts): the UI lock, the view size, the server's fixed text fields, the requests,
// the list cells and headers, and showing a popup as the window's modal box.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "sprites/TextLabel.h"
#include "ui/BoxUi.h"
#include "ui/RootBoxUI.h"
#include "ui/StaticTextUI.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"

inline constexpr int32_t kGuildRowWrap = 640;
inline constexpr int kGuildDescriptionTitle = 1241;
inline constexpr uint32_t kGuildNoteColour = 0x0080FF;
inline constexpr size_t kGuildDescriptionBytes = 1024;
inline constexpr uint16_t kGuildFlagsRequest = 240;

inline int32_t GuildViewWidth() { return Global::GetInstance().GetViewWidth(); }
inline int32_t GuildViewHeight() { return Global::GetInstance().GetViewHeight(); }

// A server text held in a fixed field of `bytes` bytes: at most bytes - 1 characters, cut at its
// first zero byte as a C string would be.
inline std::string GuildField(const std::string& text, size_t bytes) {
    std::string out = text.substr(0, text.find('\0'));
    if (out.size() > bytes - 1) out.resize(bytes - 1);
    return out;
}

inline void GuildSend(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    Comm::Get().SendPacket(p);
}

// A text cell's rectangle: its text's width and height at the top-left corner.
inline void GuildFitCell(StaticTextUI& cell) {
    const int32_t height = cell.GetLabel() ? cell.GetLabel()->GetHeight() : 0;
    cell.SetRect(UIRect(0, 0, cell.GetTextWidth(), height));
}

inline void GuildSetHeader(StaticTextUI& header, int text, bool centred) {
    header.centred = centred;
    header.SetText(LocalizedTextTable::Get(text), windowcolour::kTitle, GuildViewWidth(), 0, false, 0, false);
}

// Shown in front with the sound, then the modal box of `owner` when the show took.
inline void GuildShowAsModal(BoxUi& popup, BoxUi& owner) {
    popup.Show(true, true);
    if (popup.IsVisible()) owner.SetModalBox(&popup);
}
