#include "ui/TextPageUI.h"

#include <atomic>

#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"
#include "display/ColorTags.h"
#include "display/WordWrap.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "ui/ClipParams.h"
#include "ui/UiState.h"

namespace {
constexpr uint32_t kMeasureColour = 0x7BA5CF;
std::atomic<std::time_t (*)()> g_timeSource{nullptr};

bool SameColours(const ColorStack& a, const ColorStack& b) {
    return a.GetBase() == b.GetBase() && a.Pushed() == b.Pushed();
}
}  // namespace

TextPageUI::TextPageUI(EventVisitor* event) : event_(event) {
    for (auto& label : labels_) {
        label = std::make_unique<StaticTextUI>();
        label->centred = false;
        label->rightAligned = false;
    }
    Relayout();
}

TextPageUI::~TextPageUI() = default;

// ---- time ----

void TextPageUI::SetTimeSource(std::time_t (*source)()) { g_timeSource.store(source); }

std::string TextPageUI::FormatClock(const std::tm& t, bool english) {
    if (!english) return FormatString("%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    const int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    return FormatString("%02d:%02d:%02d %s", hour, t.tm_min, t.tm_sec, t.tm_hour < 12 ? "AM" : "PM");
}

std::string TextPageUI::FormatTime() {
    std::time_t (*source)() = g_timeSource.load();
    const std::time_t now = source ? source() : std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    return FormatClock(local, !UserSettings::Instance().IsNotEnglish());
}

// ---- messages ----

void TextPageUI::SetRangeFromLines() {
    const int64_t range = int64_t(lines_.size()) - visibleLines_ + 1;
    SetRange(range < 0 ? 0 : static_cast<uint32_t>(range));
}

void TextPageUI::AddText(const std::string& sender, const MixedText& line, uint32_t colour, const std::string& time,
                         bool keep) {
    CriticalSectionLock hold(pageLock_);
    std::string stamp = time;
    if (keep) {
        if (stamp.empty()) stamp = FormatTime();
        entries_.push_back({JoinPieces(line), stamp, sender, colour, line});
        if (entries_.size() > kMaxEntries) entries_.pop_front();
    }
    int64_t before = static_cast<int64_t>(lines_.size());
    // The two quote marks colour the time white.
    const std::string text = EncodeMixedText(line);
    const std::string shown = CharacterOptions::Instance().GetTimeChat() ? "[\"" + stamp + "\"]" + text : text;
    WordWrap wrap;
    wrap.SetMixed(true);
    wrap.AddText(shown);
    wrap.WrapToWidthForFont(textRect_.Width(), measure_->GetFontSlot(), false);
    const int32_t serial = serial_++;
    for (const std::string& line : wrap.GetLines()) lines_.push_back({line, stamp, sender, colour, serial});

    if (lines_.size() > kMaxLines) {
        // Back to about 500 lines, never splitting a message.
        size_t cut = lines_.size() - kKeptLines;
        while (cut > 0 && lines_[cut - 1].serial == lines_[cut].serial) --cut;
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(cut));
        before -= static_cast<int64_t>(cut);
        const uint32_t position = GetPosition();
        SetPosition(position < cut ? 0 : static_cast<int32_t>(position - cut));
        OnScrolled();
    }
    SetRangeFromLines();
    int64_t lastBefore = before - visibleLines_;
    if (lastBefore < 0) lastBefore = 0;
    if (static_cast<int64_t>(GetPosition()) == lastBefore) ScrollBy(static_cast<int32_t>(lines_.size()));
}

void TextPageUI::Clear() {
    CriticalSectionLock hold(pageLock_);
    lines_.clear();
    entries_.clear();
    OnScrolled();
}

void TextPageUI::Rewrap() {
    CriticalSectionLock hold(pageLock_);
    lines_.clear();
    OnScrolled();
    for (const Entry& e : entries_) AddText(e.sender, e.pieces, e.colour, e.time, false);
}

void TextPageUI::Relayout() {
    FontManager& fonts = FontManager::Get();
    // The new label is made outside the page lock; the delivery thread wraps with the old one
    // under the lock until the swap.
    std::unique_ptr<TextLabel> measure(CharacterOptions::Instance().GetChatTextBigger() ? fonts.NewLabelFont8()
                                                                                        : fonts.NewLabelFont9());
    measure->SetText("zQ", kMeasureColour, Global::GetInstance().GetViewWidth(), 0, true, true, false, false);
    CriticalSectionLock hold(pageLock_);
    measure_ = std::move(measure);
    lineHeight_ = measure_->GetLineHeight();
    if (lineHeight_ <= 0) lineHeight_ = 1;
    for (auto& label : labels_) {
        label->ResetLabel();
        label->centred = false;
    }
    for (ColorStack& c : labelStart_) c = ColorStack();
    Rewrap();
}

// ---- layout ----

void TextPageUI::UpdateLineMetrics() {
    lineHeight_ = measure_->GetLineHeight();
    if (lineHeight_ <= 0) lineHeight_ = 1;
    visibleLines_ = textRect_.Height() / lineHeight_;
    if (visibleLines_ < 0) visibleLines_ = 0;
}

void TextPageUI::SetTextRect(const UIRect& rect, bool follow) {
    CriticalSectionLock hold(pageLock_);
    textRect_ = rect;
    UpdateLineMetrics();
    for (int k = 0; k < kLabelCount; ++k) {
        if (k < visibleLines_)
            labels_[size_t(k)]->SetRect(
                UIRect(rect.left, rect.top + k * lineHeight_, rect.right, rect.top + (k + 1) * lineHeight_));
        else
            labels_[size_t(k)]->SetRect(UIRect());
    }
    SetRangeFromLines();
    if (follow) ScrollBy(static_cast<int32_t>(lines_.size()));
}

void TextPageUI::SetLayout(int32_t ox, int32_t oy, int32_t b, int32_t left, int32_t top, int32_t right, int32_t bottom,
                           GameUi* upArrow, GameUi* downArrow, int32_t ti, int32_t bi, bool follow, bool barOnLeft) {
    const int32_t oldRows = rect_.Height() / UsableLineHeight();
    const uint32_t oldPosition = GetPosition();
    SetRect(UIRect(ox + left, oy + top, ox + right, oy + bottom));
    UIRect text;
    int32_t barLeft, barRight;
    if (barOnLeft) {
        text = UIRect(ox + left + b + 2, oy + top, ox + right - 2, oy + bottom);
        barLeft = ox + left;
        barRight = ox + left + b;
    } else {
        text = UIRect(ox + left + 2, oy + top, ox + right - b - 2, oy + bottom);
        barLeft = ox + right - b;
        barRight = ox + right;
    }
    SetTextRect(text, follow);
    upRect = UIRect(barLeft, oy + top + ti, barRight, oy + top + ti + b);
    trackRect = UIRect(barLeft, oy + top + ti + b, barRight, oy + bottom - bi - b - 11);
    downRect = UIRect(barLeft, oy + bottom - bi - b, barRight, oy + bottom - bi);
    if (upArrow) upArrow->SetRect(upRect);
    if (downArrow) downArrow->SetRect(downRect);
    const int32_t newRows = rect_.Height() / UsableLineHeight();
    // A page that shrinks keeps its bottom line in view.
    if (newRows < oldRows) SetPosition(static_cast<int32_t>(oldPosition) + oldRows - newRows);
}

// ---- drawing ----

void TextPageUI::Draw(const DrawParams* params) {
    DrawLines(params);
    // The line labels the page has not shown for a while (it shows fewer lines than before, or
    // holds fewer) give their surfaces back; a label shown again renders anew.
    CriticalSectionLock hold(pageLock_);
    for (auto& label : labels_)
        if (TextLabel* rendered = label->GetLabel()) rendered->ExpireIfUnused();
}

void TextPageUI::DrawLines(const DrawParams* params) {
    drawnLabels_.clear();
    CriticalSectionLock hold(pageLock_);
    if (lines_.empty()) return;
    DrawScrollBar(params);
    UIRect clipRect = textRect_;
    clipRect.right += 1;
    ClipParams clip(clipRect);

    const size_t p = GetPosition();
    if (p >= lines_.size()) return;  // a page lower than one line shows nothing
    const int32_t serial = lines_[p].serial;
    size_t f = p;
    while (f > 0 && lines_[f - 1].serial == serial) --f;

    using namespace colortags;
    ColorStack state;
    state.Push(lines_[p].colour);
    // Replays the scrolled-away lines of the message so that the colours in force at line p are known.
    int open = 0;
    // Players' pieces change no colour.
    for (size_t j = f; j < p; ++j) {
        for (const TextPiece& piece : DecodeMixedText(lines_[j].text)) {
            if (piece.literal) continue;
            const std::string& text = piece.text;
            for (size_t i = 0; i < text.size();) {
                size_t length = 0;
                uint32_t colour = 0;
                const char c = text[i];
                if (c == '[' && ParseColorTag(text, i, &length, &colour) && length > 0) {
                    state.Push(colour);
                    ++open;
                    i += length;
                    continue;
                }
                if (c == '[' && IsColorTagEnd(text, i)) {
                    if (open > 0) {
                        state.Pop();
                        --open;
                    }
                    i += 3;
                    continue;
                }
                if (c == '{') {
                    state.Push(kBraceColor);
                } else if (c == '}') {
                    if (state.Top() == kBraceColor) state.Pop();
                } else if (c == '"') {
                    if (state.Top() == kWhite)
                        state.Pop();
                    else
                        state.Push(kWhite);
                }
                ++i;
            }
        }
    }

    const int32_t viewWidth = Global::GetInstance().GetViewWidth();
    int k = 0;
    for (size_t j = p; j < p + size_t(visibleLines_ > 0 ? visibleLines_ : 0) && j < lines_.size() && k < kLabelCount;
         ++j, ++k) {
        const Line& line = lines_[j];
        if (j > 0 && lines_[j - 1].serial != line.serial) {
            state.Clear();
            state.Push(line.colour);
        }
        if (IsBlankRange(line.text)) continue;
        StaticTextUI& label = *labels_[size_t(k)];
        TextLabel* rendered = label.GetLabel();
        if (rendered && rendered->GetText() == line.text && !SameColours(labelStart_[size_t(k)], state)) {
            // Same text, other colours in force: render again from the new state.
            rendered->SetColorState(state);
            rendered->Render();
        } else {
            label.SetMixedText(line.text, state, viewWidth, 0, false, 4, false);
        }
        labelStart_[size_t(k)] = state;
        label.Draw(clip.Get());
        drawnLabels_.push_back(k);
        if (TextLabel* l = label.GetLabel()) state = l->GetColors();
    }
}

// ---- input ----

int TextPageUI::HitLabel(UIPoint p) {
    const int n = visibleLines_ < kLabelCount ? visibleLines_ : kLabelCount;
    for (int k = 0; k < n; ++k)
        if (labels_[size_t(k)]->GetRect().Contains(p)) return k;
    return -1;
}

bool TextPageUI::WheelDown(UIPoint) {
    ScrollBy(1);
    return HasEvent();
}

bool TextPageUI::WheelUp(UIPoint) {
    StepBack();
    return HasEvent();
}

bool TextPageUI::LeftButtonDown(UIPoint p) {
    ScrollButtonDown(p);
    return HasEvent();
}

bool TextPageUI::LeftButtonUp(UIPoint p) {
    if (!HasEvent()) return false;
    clickedLine_ = HitLabel(p);
    if (UiClick::IsDoubleClick())
        event_->LeftDoubleClicked();
    else
        event_->LeftClicked();
    return true;
}

bool TextPageUI::MouseDrag(UIPoint p) {
    LeftButtonUp(p);
    return true;
}

bool TextPageUI::RightButtonDown(UIPoint) { return HasEvent(); }

bool TextPageUI::RightButtonUp(UIPoint) {
    if (!HasEvent()) return false;
    if (UiClick::IsDoubleClick())
        event_->RightDoubleClicked();
    else
        event_->RightClicked();
    return true;
}

int TextPageUI::GetClickedLine() {
    CriticalSectionLock hold(pageLock_);
    if (lines_.empty() || clickedLine_ < 0 || size_t(clickedLine_) >= lines_.size()) clickedLine_ = -1;
    return clickedLine_;
}

std::string TextPageUI::GetClickedSender() {
    CriticalSectionLock hold(pageLock_);
    if (lines_.empty() || clickedLine_ < 0) return {};
    const size_t at = size_t(GetPosition()) + size_t(clickedLine_);
    return at < lines_.size() ? lines_[at].sender : std::string();
}

size_t TextPageUI::LineCount() {
    CriticalSectionLock hold(pageLock_);
    return lines_.size();
}

size_t TextPageUI::EntryCount() {
    CriticalSectionLock hold(pageLock_);
    return entries_.size();
}

std::vector<TextPageUI::Line> TextPageUI::GetLines() {
    CriticalSectionLock hold(pageLock_);
    return lines_;
}

std::deque<TextPageUI::Entry> TextPageUI::GetEntries() {
    CriticalSectionLock hold(pageLock_);
    return entries_;
}
