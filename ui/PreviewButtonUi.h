// A clickable slot showing the icon of an item id centred in its rectangle, with an indicator
// picture while it shows an alternative id instead of its own item (the appearance change window's
// body slots). It also keeps a total and a list of records for its window, which it never reads.
// PreviewUi is the picture control it makes for the icon.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/ButtonUi.h"

class GameIcons;

class PreviewUi : public GraphUI {
public:
    // A non-null sprite becomes the picture and gives the control its size.
    void SetSprite(CV2Sprite* sprite);
};

class PreviewButtonUi : public ControlUi {
public:
    static constexpr const char* kIndicatorSprite = "64kSpellIconItemIndicator";
    static constexpr const char* kIndicatorMask = "64kSpellIconItemIndicatorMask";

    struct Line {
        int32_t first = 0;
        std::string text;
        int32_t second = 0;
    };

    explicit PreviewButtonUi(EventVisitor* event);
    ~PreviewButtonUi() override;

    bool LeftButtonDown(UIPoint p) override;
    bool LeftButtonUp(UIPoint p) override;
    void Draw(const DrawParams* params) override;

    void SetItems(uint16_t itemId, uint16_t altId);
    void SetItemId(uint16_t id);
    void SetAltItemId(uint16_t id);
    uint16_t GetItemId() const { return itemId_; }
    uint16_t GetAltItemId() const { return altId_; }
    bool HasItem() const { return itemId_ != 0; }
    uint16_t GetShownItemId(bool fallback) const;
    bool HasAlternative() const { return altId_ != 0 && altId_ != itemId_; }

    void SetList(int32_t total, const std::vector<Line>& lines);
    void ClearList();
    void GetList(int32_t& total, std::vector<Line>& lines) const;
    bool IsListEmpty() const { return total_ == 0 && lines_.empty(); }

    void RefreshPreview();
    void ClearPreview();
    // Takes ownership of the preview (the old one is deleted).
    void SetPreview(PreviewUi* preview);
    PreviewUi* GetPreview() const { return preview_; }
    bool HasPreview() const { return preview_ != nullptr; }
    void SetSoundsOn(bool on) { soundsOn_ = on; }
    // Where the icons come from: the inventory's item pictures unless another registry is given.
    void SetIconRegistry(GameIcons* icons) { icons_ = icons; }
    GraphUI& Indicator() { return indicator_; }
    static void InitSounds();

private:
    PreviewUi* preview_ = nullptr;
    GraphUI indicator_;
    GameIcons* icons_ = nullptr;
    EventVisitor* event_;
    bool soundsOn_ = true;
    uint16_t itemId_ = 0;
    uint16_t altId_ = 0;
    int32_t total_ = 0;
    std::vector<Line> lines_;
};
