// The appearance change window: the items worn in eight body slots, the skins the server offers for
// a clicked slot, a turning figure of the character dressed in the choices, the price of all
// choices and Accept, which sends them. The server opens it (300), fills the skin list (301) and
// closes it (302); it has no hotkey and no tab bar.
//
// Locks: Toggle, Hide, SetSkins, ResetFromEquipment and UpdatePreview take the UI lock; the events
// and Draw run inside the UI root's handling, which holds it. The preview object is touched only
// under the Objects lock, taken inside the UI lock.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Interface/windowkit/CharacterFrame.h"
#include "ui/ListUI.h"
#include "ui/PreviewButtonUi.h"
#include "ui/StaticTextUI.h"
#include "Interface/character/CharacterMessageIds.h"

class VRKObject;

struct SkinEntry {
    uint16_t itemId = 0;
    std::string name;
    int32_t count = 0;
};

struct SkinPrice {
    int32_t cost = 0;
    std::vector<SkinEntry> entries;
};

struct SkinOffer {
    uint16_t skinId = 0;
    SkinPrice price;
};

struct SkinOfferList {
    uint16_t slot = 0;
    std::vector<SkinOffer> offers;
};

// The sum of the chosen skins' prices: a 64-bit total and one entry per item id, in the order of
// each id's first appearance (counts summed in 64 bits).
struct SkinPriceSummary {
    struct Entry {
        uint16_t itemId = 0;
        std::string name;
        int64_t count = 0;
    };
    int64_t total = 0;
    std::vector<Entry> entries;
};

// What the window asks of the world objects: the own character's look, dressing the preview
// object and drawing it. The program's form works on the object list; tests put in a recorder.
class ReskinFigure {
public:
    virtual ~ReskinFigure() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // The own character's skin number, object type and ninth appearance value (Objects lock held).
    virtual void CopyOwnLook(VRKObject& preview) = 0;
    virtual void ApplyAppearance(VRKObject& preview, const std::array<uint16_t, 9>& ids) = 0;
    virtual void DrawFigureFor(int x, int y, int direction, const VRKObject* preview) = 0;
    // The graphic id of the item worn in the slot (0: empty, or a slot of 17 or more).
    virtual uint16_t EquippedGraphic(int slot) = 0;
    virtual int RateFactor() = 0;
};
ReskinFigure& ProgramReskinFigure();

// The turning figure: each draw counts; after 8 x rate factor + 1 draws the figure turns to the
// next direction of 2, 1, 4, 7, 8, 9, 6, 3, the last three drawn 5 pixels further right.
class TurningFigure {
public:
    // One draw: advances the counter and gives the direction and x offset to draw with.
    void Advance(int rateFactor);
    int Direction() const { return direction_; }
    int OffsetX() const { return offset_; }

private:
    uint32_t counter_ = 0;
    int step_ = 0;
    int direction_ = 2;
    int offset_ = 0;
};

class V3_Reskin : public CharacterFrame {
public:
    static constexpr uint16_t kOpen = reskinmsg::kOpen, kSkins = reskinmsg::kSkins, kClose = reskinmsg::kClose,
                              kAfterAccept = 156;
    static constexpr uint16_t kNoSlot = 65535;
    static constexpr int kSlotCount = 8;

    // A row of the skin list: its text, skin id and price.
    class SkinListUi : public StaticTextUI {
    public:
        std::string text;
        uint16_t skinId = 0;
        SkinPrice price;
    };

    static V3_Reskin& GetInstance();
    ~V3_Reskin() override;

    // Message 300: a shown window hides; a hidden one opens with every slot back to what is worn.
    void Toggle(const std::string& context, bool uniform);
    // Empties the context name, then hides.
    void Hide() override;

    SkinOfferList& SkinList() { return offers_; }
    void SetCost(int32_t cost, uint16_t itemId, const std::string& name, int32_t count);
    // Message 301, after the offer list was filled: a change of price mode resets every choice first.
    void SetSkins(bool uniform);

    void SetContextName(const std::string& name) { context_ = name; }
    std::string GetContextName() const { return context_; }
    void SetUniformPrice(bool uniform) { uniform_ = uniform; }
    bool IsUniformPrice() const { return uniform_; }
    bool IsTwoHanded() const { return twoHanded_; }
    void ApplyPriceMode();
    void ResetFromEquipment();
    // Below 17: request 301 and the slot's status text; else only text 1358.
    void RequestSkins(uint16_t slot, uint16_t itemId);
    void ChooseSkin(uint16_t slot, uint16_t skinId, const SkinPrice* price);
    void UpdatePreview();
    void UpdateCosts();
    SkinPriceSummary CollectPrices() const;
    static void AddPrices(SkinPriceSummary& summary, const std::vector<SkinPrice>& prices);
    // The skin-list click on a row (the list's event calls it with the clicked column).
    void ChooseRow(int column, GameUi* element);
    void Accept();
    // The slot button's click (slot as in the body-slot table; 8 and 9 for the hands).
    void ClickSlot(uint16_t slot);
    // The Reset button: back to what is worn, nothing sent.
    void ResetChoices();

    PreviewButtonUi* ButtonForSlot(uint16_t slot);
    StaticTextUI& StatusLine() { return status_; }
    StaticTextUI& CostCaption() { return costCaption_; }
    StaticTextUI& Total() { return total_; }
    StaticTextUI& SinglePrice() { return single_; }
    ListUI& Skins() { return skins_; }
    ListUI& Costs() { return costs_; }
    GraphUI& UniformBackground() { return uniformBg_; }
    GraphUI& PerSkinBackground() { return background_; }
    VRKObject& Preview() { return *preview_; }
    const TurningFigure& Figure() const { return figure_; }

    // Tests and tools replace the world objects; null puts the program's back.
    static void SetFigure(ReskinFigure* figure);

private:
    V3_Reskin();

    class SlotEvent : public EventVisitor {
    public:
        explicit SlotEvent(uint16_t slot) : slot_(slot) {}
        void LeftClicked() override;

    private:
        uint16_t slot_;
    };
    class ListEvent : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    class ButtonEvent : public EventVisitor {
    public:
        explicit ButtonEvent(bool accept) : accept_(accept) {}
        void LeftClicked() override;

    private:
        bool accept_;
    };

    void PlaceControls(int32_t x, int32_t y) override;
    std::vector<ButtonUi*> CaptionedButtons() override { return {&reset_, &accept_}; }
    std::string TitleText() const override { return "Reskins"; }
    void PostDraw() override;
    void SetStatus(const std::string& text);
    static ReskinFigure& Figure3D();

    std::string context_;
    bool uniform_ = false;
    bool twoHanded_ = false;
    SkinPrice common_;
    SkinOfferList offers_;
    std::unique_ptr<VRKObject> preview_;
    TurningFigure figure_;

    std::array<SlotEvent, kSlotCount> slotEvents_;
    ListEvent skinEvent_, costEvent_;
    ButtonEvent resetEvent_{false}, acceptEvent_{true};
    GraphUI uniformBg_;
    std::array<std::unique_ptr<PreviewButtonUi>, kSlotCount> slots_;
    StaticTextUI status_, costCaption_, total_, single_;
    ListUI skins_, costs_;
    GraphUI skinsUp_, skinsDown_, costsUp_, costsDown_, marker_;
    ButtonUi reset_, accept_;
};
