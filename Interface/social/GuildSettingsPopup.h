// The guild window's settings popup: the description and four flags, each flip sent at once.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/BoxUi.h"
#include "ui/ButtonUi.h"
#include "ui/StaticTextUI.h"

// The guild settings: the description and four flags, each flip sent at once.
class GuildSettingsPopup : public BoxUi {
public:
    static constexpr int32_t kWidth = 530, kHeight = 390;
    enum Flag : int { kPrivate = 0, kRolePlay = 1, kPvp = 2, kPve = 3 };

    // `owner` is the window the popup is the modal box of; `askDescription` opens its description
    // prompt.
    GuildSettingsPopup(BoxUi* owner, std::function<void()> askDescription);
    ~GuildSettingsPopup() override;
    // Copies the description and the flags, shows one button of each pair, shown in front and
    // made the modal box; an open refused by another modal box is dropped.
    void Open(const std::string& description, const std::array<uint8_t, 4>& flags);
    void Hide() override { BoxUi::Hide(); }
    void Draw(const DrawParams* params) override;
    // A flag's click: flipped, its buttons swapped, request 240.
    void Flip(int flag);
    // The description button: hidden, then the guild window's description prompt.
    void ChangeDescription();

    const std::array<uint8_t, 4>& Flags() const { return flags_; }
    const std::string& Description() const { return description_; }
    ButtonUi& SetButton(int flag) { return *setButtons_[size_t(flag)]; }
    ButtonUi& ClearButton(int flag) { return *clearButtons_[size_t(flag)]; }
    ButtonUi& DescriptionButton() { return descButton_; }
    StaticTextUI& DescriptionText() { return descText_; }

private:
    class FlagEvent : public EventVisitor {
    public:
        FlagEvent(GuildSettingsPopup* p, int flag) : popup_(p), flag_(flag) {}
        void LeftClicked() override { popup_->Flip(flag_); }

    private:
        GuildSettingsPopup* popup_;
        int flag_;
    };
    class DescEvent : public EventVisitor {
    public:
        explicit DescEvent(GuildSettingsPopup* p) : popup_(p) {}
        void LeftClicked() override { popup_->ChangeDescription(); }

    private:
        GuildSettingsPopup* popup_;
    };
    void ShowFlag(int flag);

    BoxUi* owner_;
    std::function<void()> askDescription_;
    int32_t x0_, y0_;
    std::string description_;
    std::array<uint8_t, 4> flags_{};
    std::array<FlagEvent, 4> flagEvents_;
    DescEvent descEvent_;
    ButtonUi close_;
    GraphUI icon_, background_;
    StaticTextUI descText_;
    std::array<StaticTextUI, 4> labels_;
    std::array<std::unique_ptr<ButtonUi>, 4> setButtons_, clearButtons_;
    StaticTextUI flagsHeader_, descHeader_;
    ButtonUi descButton_;
};
