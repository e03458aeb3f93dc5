#include "world/VRKObject.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>

#include "core/CharacterOptions.h"
#include "core/ConversationPartner.h"
#include "display/TextFont.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "world/SkinCatalogue.h"

namespace {

constexpr int32_t kSpeechWrap = 100;
constexpr int32_t kLabelWrap = 300;
constexpr uint8_t kLabelOutline = 2;
constexpr uint32_t kBubbleLines = 3;

TextLabel* NewLabel() {
    TextLabel* label = FontManager::Get().NewLabelFont2();
    label->SetOutline(kLabelOutline);
    label->SetCentered();
    return label;
}

// A label with its colour fixed: "." is set in the colour, then the empty text in that style.
TextLabel* NewStyledLabel(uint32_t colour) {
    TextLabel* label = NewLabel();
    label->SetText(".", colour, kLabelWrap, 0, false, true, false, false);
    label->SetTextKeepStyle("");
    return label;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool OldTextStyle() { return CharacterOptions::Instance().GetOldText(); }

// The plain talk box: keeps the text, draws nothing.
class PlainTalkBox final : public TalkBox {
public:
    void ParseText(const std::string& text, uint32_t, int, int, std::string& shown) override {
        text_ = text;
        shown = text;
    }
    void SetText(const std::string& text, uint32_t, int, int) override { text_ = text; }
    void Draw(int32_t, int32_t, const RECT*) override {}
    bool HitKeyword(uint32_t, int32_t, int32_t, std::string&, int32_t&) override { return false; }
    const std::string& GetText() const override { return text_; }
    int32_t BoxWidth() override { return 0; }
    int32_t BoxHeight() override { return 0; }

private:
    std::string text_;
};

std::atomic<TalkBoxFactory> g_talkBoxFactory{nullptr};

// The partner of the player's conversation keeps the line count of its newly laid-out text.
void ReportLineCount(uint32_t id, uint32_t lines) {
    ConversationPartner::SetLineCountIf(id, static_cast<uint16_t>(lines > 0xFFFF ? 0xFFFF : lines));
}

}  // namespace

void SetTalkBoxFactory(TalkBoxFactory factory) { g_talkBoxFactory.store(factory); }

std::unique_ptr<TalkBox> MakeTalkBox() {
    if (TalkBoxFactory f = g_talkBoxFactory.load())
        if (std::unique_ptr<TalkBox> box = f()) return box;
    return std::make_unique<PlainTalkBox>();
}

SpeechLine::SpeechLine() = default;
SpeechLine::~SpeechLine() = default;

VRKObject::VRKObject() = default;

VRKObject::~VRKObject() {
    m_actions.Clear();
    ReleaseLabels();
    for (WorldSound& s : m_attackSounds) s.Release();
    for (WorldSound& s : m_hitSounds) s.Release();
    for (WorldSound& s : m_dyingSounds) s.Release();
    m_attackCry.Release();
    ClearSpeech();
    delete m_dialogBox;
    m_dialogBox = nullptr;
    delete m_bubbleLabel;
    m_bubbleLabel = nullptr;
}

// ---- Speech lines ----

void VRKObject::AddSpeech(const std::string& text, uint32_t timeMs, uint32_t colour) {
    if (text.empty()) return;
    auto line = std::make_unique<SpeechLine>();
    line->m_label.reset(NewLabel());
    line->m_label->SetText(text, colour, kSpeechWrap, 0, false, true, false, false);
    line->m_time = timeMs;
    CriticalSectionLock hold(m_lock);
    if (!m_speechLines.empty() && m_speechLines.back()->m_rise < kSpeechGap) {
        const int32_t lift = kSpeechGap - m_speechLines.back()->m_rise;
        for (SpeechLine* l : m_speechLines) l->m_rise += lift;
    }
    m_speechLines.push_back(line.release());
    if (m_speechLines.size() > kMaxSpeechLines) {
        delete m_speechLines.front();
        m_speechLines.erase(m_speechLines.begin());
    }
}

bool VRKObject::HasSpeech() {
    CriticalSectionLock hold(m_lock);
    return !m_speechLines.empty();
}

size_t VRKObject::SpeechLineCount() {
    CriticalSectionLock hold(m_lock);
    return m_speechLines.size();
}

std::vector<int32_t> VRKObject::SpeechRises() {
    CriticalSectionLock hold(m_lock);
    std::vector<int32_t> rises;
    for (const SpeechLine* l : m_speechLines) rises.push_back(l->m_rise);
    return rises;
}

void VRKObject::DrawSpeech(int32_t x, int32_t y) {
    CriticalSectionLock hold(m_lock);
    for (SpeechLine* l : m_speechLines) {
        const int32_t w = l->m_label->GetTextWidth();
        const int32_t h = l->m_label->GetHeight();
        l->m_label->Draw(x - w / 2, y - h / 2 - l->m_rise);
        ++l->m_rise;
    }
}

bool VRKObject::ExpireSpeech(uint32_t nowMs) {
    CriticalSectionLock hold(m_lock);
    for (auto it = m_speechLines.begin(); it != m_speechLines.end(); ++it) {
        if (nowMs - (*it)->m_time > kSpeechLifeMs) {
            delete *it;
            m_speechLines.erase(it);
            return true;
        }
    }
    return false;
}

void VRKObject::ClearSpeech() {
    CriticalSectionLock hold(m_lock);
    for (SpeechLine* l : m_speechLines) delete l;
    m_speechLines.clear();
}

// ---- Talk text ----

std::string VRKObject::BuildBubbleText(const std::string& text) {
    if (text.find_first_not_of(' ') == std::string::npos) return text;
    const size_t first = text.find('@');
    if (first == std::string::npos || text.find('@', first + 1) == std::string::npos) return text;
    std::string out = text.substr(0, first);
    size_t open = first;
    while (open != std::string::npos) {
        const size_t close = text.find('@', open + 1);
        if (close == std::string::npos) break;
        out += " <>> ";
        out.append(text, open + 1, close - open - 1);
        open = text.find('@', close + 1);
    }
    return out;
}

void VRKObject::Say(const std::string& text, uint32_t colour, int flag, int mode) {
    std::string shown;
    ShowTalkText(text, colour, flag, mode, shown);
}

void VRKObject::ShowTalkText(const std::string& text, uint32_t colour, int flag, int mode, std::string& shown) {
    m_emoteTicks = 0;
    shown.clear();
    if (OldTextStyle()) {
        if (!m_bubbleLabel) CreateBubbleLabel(colour);
        shown = BuildBubbleText(text);
        m_bubbleLabel->SetLineWindow(kBubbleLines, 0);
        const bool changed = !EqualNoCase(shown, m_bubbleLabel->GetText());
        m_bubbleLabel->SetTextKeepStyle(shown);
        if (changed) m_bubbleLabel->Render();
        ReportLineCount(m_id, m_bubbleLabel->GetLineCount());
        return;
    }
    if (!m_dialogBox) m_dialogBox = MakeTalkBox().release();
    m_dialogBox->ParseText(text, colour, flag, mode, shown);
    ReportLineCount(m_id, m_dialogBox->LineCount());
}

bool VRKObject::HasNameLabel() const {
    if (OldTextStyle()) return m_bubbleLabel && !m_bubbleLabel->GetText().empty();
    return m_dialogBox && !m_dialogBox->GetText().empty();
}

void VRKObject::DrawName(int32_t x, int32_t y) {
    if (!HasNameLabel()) return;
    if (OldTextStyle()) {
        const int32_t w = m_bubbleLabel->GetTextWidth(), h = m_bubbleLabel->GetHeight();
        m_bubbleLabel->Draw(x - w / 2, y - h / 2);
        return;
    }
    m_dialogBox->Draw(x - m_dialogBox->BoxWidth() / 2, y - m_dialogBox->BoxHeight(), nullptr);
}

bool VRKObject::NameHitTest(uint32_t talkTargetId, int32_t x, int32_t y, std::string& keyword, int32_t& keywordId) {
    if (OldTextStyle()) return m_bubbleLabel && !m_bubbleLabel->GetText().empty();
    if (m_dialogBox && !m_dialogBox->GetText().empty())
        return m_dialogBox->HitKeyword(talkTargetId, x, y, keyword, keywordId);
    return false;
}

void VRKObject::ClearTalk() {
    if (OldTextStyle()) {
        delete m_bubbleLabel;
        m_bubbleLabel = nullptr;
        return;
    }
    if (m_dialogBox) m_dialogBox->SetText("", 0, 0, 0);
}

std::string VRKObject::GetTalkText() const {
    if (!HasNameLabel()) return {};
    // As a reader sees the characters (a player's line as typed).
    return JoinPieces(DecodeMixedText(OldTextStyle() ? m_bubbleLabel->GetText() : m_dialogBox->GetText()));
}

void VRKObject::ScrollTalk(int32_t firstLine) {
    if (!OldTextStyle() || !HasNameLabel()) return;
    m_bubbleLabel->SetLineWindow(kBubbleLines, firstLine);
    m_bubbleLabel->Render();
    ReportLineCount(m_id, m_bubbleLabel->GetLineCount());
}

// ---- Labels ----

LabelStyle VRKObject::GetLabelStyle(bool force, bool monsterColour) const {
    const CharacterOptions& o = CharacterOptions::Instance();
    LabelStyle s;
    if (m_type == 0) return s;
    if (m_type <= 3000 && (m_status == 0 || m_status == 3)) {
        s.m_kind = LabelStyle::Item;
        s.m_visible = force || !o.GetRadarObjects();
        s.m_color = kItemLabelColour;
    } else if (m_type >= 10001 && (m_status == 1 || m_kind == 1)) {
        s.m_kind = LabelStyle::Player;
        s.m_visible = force || !o.GetRadarPlayers();
        s.m_color = m_nameColor;
    } else if ((m_kind == 4 || m_status == 4) && m_type < 30000) {
        s.m_kind = LabelStyle::Monster;
        s.m_visible = force || !o.GetRadarMonsters();
        s.m_color = monsterColour ? kRadarMonsterColour : m_nameColor;
    } else if (m_status != 0 || m_relation == 3) {
        s.m_kind = LabelStyle::Npc;
        s.m_visible = force || !o.GetRadarNpcs();
        s.m_color = kNpcLabelColour;
    }
    return s;
}

void VRKObject::RefreshLabels(bool force) {
    const LabelStyle style = GetLabelStyle(force, false);
    if (!style.m_visible) return;
    if (style.m_kind == LabelStyle::Monster && m_nameColor == kNpcLabelColour) m_nameColor = kMonsterLabelColour;
    if (!m_nameLabel) CreateNameLabel();
    m_nameLabel->SetTextKeepStyle(m_name);
    if (!m_guildLabel) CreateGuildLabel();
    m_guildLabel->SetTextKeepStyle(m_guildName);
}

void VRKObject::CreateBubbleLabel(uint32_t colour) {
    delete m_bubbleLabel;
    m_bubbleLabel = NewStyledLabel(colour);
    m_bubbleLabel->SetStyle(TextLabel::kStyleMixed);  // players' lines come as literal pieces
}

void VRKObject::CreateNameLabel() {
    delete m_nameLabel;
    m_nameLabel = NewStyledLabel(m_nameColor);
}

void VRKObject::CreateGuildLabel() {
    delete m_guildLabel;
    m_guildLabel = NewStyledLabel(m_guildColor);
}

bool VRKObject::HasLabels() const { return m_nameLabel && m_guildLabel && !m_nameLabel->GetText().empty(); }

void VRKObject::DrawLabels(int32_t x, int32_t y) {
    if (!HasLabels()) return;
    const int32_t base = y + 6;
    const int32_t wn = m_nameLabel->GetTextWidth(), hn = m_nameLabel->GetHeight();
    if (!m_guildLabel->GetText().empty()) {
        const int32_t wg = m_guildLabel->GetTextWidth(), hg = m_guildLabel->GetHeight();
        m_guildLabel->Draw(x - wg / 2, base - hg);
        m_nameLabel->Draw(x - wn / 2, base - hg - hn);
        return;
    }
    m_nameLabel->Draw(x - wn / 2, base - hn);
}

void VRKObject::ReleaseLabels() {
    delete m_nameLabel;
    m_nameLabel = nullptr;
    delete m_guildLabel;
    m_guildLabel = nullptr;
}

AppearanceRecord& VRKObject::GetAppearanceRecord() {
    m_appearanceRecord.m_type = m_type;
    static_assert(sizeof m_appearanceRecord.m_appearance == sizeof m_layerSprites);
    std::copy(m_layerSprites.begin(), m_layerSprites.end(), m_appearanceRecord.m_appearance);
    return m_appearanceRecord;
}
