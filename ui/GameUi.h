// The base of every element of the interface: the root, every window and every control. An
// element has a rectangle in absolute screen pixels, an optional background sprite and mask (named
// entries of the sprite database), visibility, translucency and highlight flags, an ordered list of
// children it does not own (front = topmost: drawn last, offered input first), its own re-entrant
// lock, an optional tooltip shown by a right click, and a hide handler for close buttons.
// Elements are built hidden. Every entry into the tree from outside first takes the root's UI
// lock; the element locks are taken inside it, parents before children.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "core/Locks.h"
#include "input/HotKey.h"
#include "sprites/CV2Sprite.h"
#include "ui/EventVisitor.h"
#include "ui/UIRect.h"

class TextLabel;

// Handed unchanged to the sprite draws; null draws on the back buffer, whole screen.
using DrawParams = SpriteDrawParams;

// The HUD windows that the root draws and routes itself, in no particular order.
enum class HudRole : uint8_t {
    kNone = 0,
    kMainBar,
    kDiscovery,
    kTmiOld,
    kRadar,
    kLife,
    kTarget,
    kGroupOs,
    kEffectStatus,
    kChatLog,
    kArenaPoints,
    kLifeMin,
    kLifeMed,
    kLifeLarge,
    kCount
};

class GameUi {
public:
    static constexpr int32_t kTooltipWrap = 400;
    static constexpr int32_t kTooltipGap = 2;
    static constexpr int32_t kTooltipLeaveDistance = 50;  // Manhattan distance that hides it

    // Hides its owner: close buttons are given it as their event.
    class HideEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
    };

    GameUi();
    virtual ~GameUi();
    GameUi(const GameUi&) = delete;
    GameUi& operator=(const GameUi&) = delete;

    // ---- virtual operations, in their fixed order ----
    // Releases the sprites and hides.
    virtual void Hide();
    // Loads the named sprites and shows; the argument is not looked at.
    virtual void Unhide(bool bringToFront = true);
    virtual void SetTranslucent(bool on);
    virtual bool LeftButtonDown(UIPoint p);
    virtual bool LeftButtonUp(UIPoint p);
    virtual bool RightButtonDown(UIPoint p);
    // Shows this element's tooltip at the point on a single click; not handled.
    virtual bool RightButtonUp(UIPoint p);
    virtual bool WheelDown(UIPoint p);
    virtual bool WheelUp(UIPoint p);
    virtual bool MouseDrag(UIPoint p);
    virtual bool OnChar(char c);
    virtual bool OnKeyDown(HotKey key);
    virtual bool IsNumeric();
    virtual char GetPadChar();
    virtual void SetNumeric(bool on);
    virtual void SetPadChar(char c);
    // Inserts at the front (topmost).
    virtual void AddChild(GameUi* child);
    virtual void RemoveChild(GameUi* child);
    // Removes, then deletes a non-null child.
    virtual void DeleteChild(GameUi* child);
    virtual void BringToFront(GameUi* child);
    virtual void SendToBack(GameUi* child);
    virtual void SetExclusive(bool on);
    virtual bool IsExclusive();
    // The sprite at the top-left corner, then the visible children back to front (the HUD windows
    // are drawn by the root, not by their parent).
    virtual void Draw(const DrawParams* params);
    // Tooltip upkeep, then every child's update, front first.
    virtual void Update(const DrawParams* params);
    virtual void SetRect(const UIRect& rect);
    virtual UIRect GetRect();
    virtual bool ContainsPoint(UIPoint p);
    virtual CV2Sprite* GetSprite();
    // The element's value: 0 but for a slider.
    virtual int64_t GetValue() const;
    virtual void Reset();
    virtual void Shutdown();
    virtual void SetText(const std::string& text);
    virtual void SetTextColor(uint32_t colour);
    virtual std::string GetText();
    // Stores the names and the highlight mode; loads nothing.
    virtual void SetSprites(const std::string& name, bool highlightMode, const std::string& maskName);
    virtual void SetHighlight(bool on);
    virtual std::string GetSpriteName();
    virtual bool HasSprite();
    virtual GameUi* GetActiveChild();
    virtual void DrawPlain(const DrawParams* params);

    // ---- the rest ----
    bool IsVisible() const { return !hidden_; }
    bool IsTranslucent() const { return translucent_; }
    bool IsHighlighted() const { return highlighted_; }
    // Takes ownership of the label (null allowed), replacing the old one.
    void SetTooltipLabel(TextLabel* label);
    TextLabel* GetTooltipLabel() { return tooltip_.get(); }
    bool IsTooltipShown() const { return tooltipShown_.load(std::memory_order_relaxed); }
    // How many elements have their tooltip shown; with none, the frame's update walks nothing.
    static int32_t ShownTooltipCount() { return shownTooltips_.load(std::memory_order_relaxed); }
    // Shows (or hides) the tooltip at a point, kept inside the view and wrapped to 400 pixels.
    void ShowTooltip(bool show, int32_t x, int32_t y);
    void RefreshTooltip();
    void SetTooltipTextId(int id);
    // A tooltip put together from the text table (with values of its own): made from `source` now
    // and again by Retext, so that it follows the language chosen.
    void SetTooltipSource(std::function<std::string()> source);
    void SetHelpTextId(int id) { SetTooltipTextId(id); }
    // An empty text keeps the current tooltip.
    void SetTooltipText(const std::string& text);
    void SetHelpText(const std::string& text) { SetTooltipText(text); }
    UIPoint GetTooltipPosition() const { return {tooltipX_, tooltipY_}; }
    int32_t GetTooltipWrap() const { return tooltipWrap_; }
    // Puts the element's picture on the pointer: the element's centre, moved by (dx, dy).
    void StartDragSprite(int32_t dx, int32_t dy);
    EventVisitor* GetHideEvent() { return &hideEvent_; }

    // A text the element shows that comes from the text table (a caption, a heading, a label): the
    // element keeps where it came from, and Retext writes it again from the table, so that a
    // language chosen after the window was built shows in it. Set beside the text itself.
    void SetTextSource(std::function<std::string()> source) { textSource_ = std::move(source); }
    // The text source of table entry `id`.
    void SetTextId(int id);
    // Writes the texts of this element (its tooltip too when it came from a table entry) and of
    // every child again from their sources; under the UI lock.
    void Retext();

    CriticalSectionWrapper& GetElementLock() { return lock_; }
    // The children, front first; read under the element lock.
    const std::deque<GameUi*>& Children() const { return children_; }
    bool HasChild(const GameUi* child) const;

    HudRole GetHudRole() const { return hudRole_; }
    void SetHudRole(HudRole role) { hudRole_ = role; }
    // A HUD window of the twelve that the root draws itself (the large map is not one of them).
    bool IsDrawnByRoot() const { return hudRole_ != HudRole::kNone && hudRole_ != HudRole::kDiscovery; }

    // Whether a point has the modal box (the argument is not looked at).
    static bool HasModalBox(const GameUi* ignored = nullptr);

protected:
    // Sets whether this element's tooltip is shown, keeping the count of the shown tooltips of all
    // elements: with none shown, the per-frame update has nothing to do and walks nothing.
    void MarkTooltipShown(bool shown);
    // The width of the view cut down to whole 32-pixel cells.
    static int32_t TooltipViewWidth();
    void DrawOwnSprite(const DrawParams* params);
    // Shows a text written again from the element's source: SetText unless the element keeps its
    // text otherwise.
    virtual void ApplySourcedText(const std::string& text) { SetText(text); }

    int32_t tooltipWrapWidth_ = kTooltipWrap;
    HideEvent hideEvent_;
    GameUi* activeChild_ = nullptr;
    bool exclusive_ = true;
    CriticalSectionWrapper lock_;
    UIRect rect_;
    std::deque<GameUi*> children_;
    std::function<std::string()> textSource_;
    std::string spriteName_, maskName_;
    CV2Sprite sprite_, maskSprite_;
    std::unique_ptr<TextLabel> tooltip_;
    std::function<std::string()> tooltipSource_;  // where the tooltip's text came from, when the table
    // Changed under the UI lock; asked without it by other threads (the mouse-action thread asks
    // whether a window is open).
    std::atomic<bool> hidden_{true};
    // Set and cleared through MarkTooltipShown only, so that the count of shown tooltips holds.
    std::atomic<bool> tooltipShown_{false};
    static inline std::atomic<int32_t> shownTooltips_{0};
    bool translucent_ = false;
    bool highlighted_ = false;
    int32_t tooltipX_ = 0, tooltipY_ = 0;
    int32_t anchorX_ = 0, anchorY_ = 0;
    int32_t tooltipWrap_ = 0;  // the wrap width given to the label last
    HudRole hudRole_ = HudRole::kNone;
};
