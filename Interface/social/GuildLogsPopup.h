// The guild window's log popup: rows of two texts in arrival order, the last kMaxLines kept,
// shown as the window's modal box.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/BoxUi.h"
#include "ui/ButtonUi.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

// The guild log: rows of two texts in arrival order, the last kMaxLines kept.
class GuildLogsPopup : public BoxUi {
public:
    static constexpr int32_t kWidth = 780, kHeight = 450;
    static constexpr size_t kMaxLines = 2000;
    class LogsUI : public StaticTextUI {
    public:
        std::string text;
        int32_t column = 0;
    };

    explicit GuildLogsPopup(BoxUi* owner);
    ~GuildLogsPopup() override;
    void ClearLines();
    void AddLine(const std::string& first, const std::string& second);
    // Shown in front and made the modal box; a show refused by another modal box is dropped.
    void ShowModal();
    void Hide() override { BoxUi::Hide(); }
    void Draw(const DrawParams* params) override;
    ListUI& List() { return list_; }
    ButtonUi& CloseButton() { return close_; }

private:
    class LogListEvent : public EventVisitor {};
    BoxUi* owner_;
    int32_t x0_, y0_;
    LogListEvent listEvent_;
    ButtonUi close_;
    GraphUI background_;
    ListUI list_;
    GraphUI up_, down_;
    StaticTextUI header1_, header2_;
};
