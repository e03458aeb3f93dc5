#include "Interface/options/V3_DisplayHelpDlg.h"

#include <mutex>

#include "Interface/windowkit/PromptDrawing.h"
#include "core/Global.h"
#include "core/UserSettings.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "Interface/windowkit/UiLock.h"

namespace {

std::mutex g_pathMutex;
std::function<std::string(int)> g_pagePath;

std::string PagePath(int page) {
    {
        std::lock_guard<std::mutex> hold(g_pathMutex);
        if (g_pagePath) return g_pagePath(page);
    }
    return UserSettings::Instance().GetHelpImagePath(page);
}

// The vertical extents of the nine rows of each link column.
constexpr int32_t kLinkRows[9][2] = {{133, 147}, {148, 162}, {162, 176}, {176, 190}, {191, 205},
                                     {205, 219}, {220, 234}, {234, 248}, {248, 262}};

}  // namespace

V3_DisplayHelpDlg& V3_DisplayHelpDlg::GetInstance() {
    static V3_DisplayHelpDlg book;
    return book;
}

void V3_DisplayHelpDlg::SetPagePath(std::function<std::string(int)> path) {
    std::lock_guard<std::mutex> hold(g_pathMutex);
    g_pagePath = std::move(path);
}

std::vector<uint8_t> V3_DisplayHelpDlg::TopDownRows(const HelpBitmap& bitmap) {
    if (bitmap.bitCount != 8 || bitmap.width <= 0 || bitmap.height <= 0 || bitmap.palette.size() < 768) return {};
    const size_t width = size_t(bitmap.width), height = size_t(bitmap.height);
    const size_t stride = (width + 3) & ~size_t(3);
    if (bitmap.pixels.size() / stride < height) return {};
    std::vector<uint8_t> rows(width * height);
    for (size_t row = 0; row < height; ++row) {
        const uint8_t* source = bitmap.pixels.data() + (height - 1 - row) * stride;
        std::copy(source, source + width, rows.begin() + std::ptrdiff_t(row * width));
    }
    return rows;
}

UIPoint V3_DisplayHelpDlg::OpeningPosition() {
    const Global& g = Global::GetInstance();
    return PlaceInView((g.GetViewWidth() - kWidth) / 2, (g.GetViewHeight() - kHeight) / 2 - 42, kWidth, kHeight);
}

V3_DisplayHelpDlg::V3_DisplayHelpDlg() {
    const UIPoint at = OpeningPosition();
    x_ = at.x;
    y_ = at.y;
    icon_.SetSprites("V3_AHIcon", false, "");
    prompts::SetButtonPictures(close_, "V3_BtnX_N", "V3_BtnX_N", "V3_BtnX_H");
    prompts::SetButtonPictures(index_, "BtnIndexN", "BtnIndexN", "BtnIndexH");
    prompts::SetButtonPictures(previous_, "V3_BtnP_N", "V3_BtnP_N", "V3_BtnP_H");
    prompts::SetButtonPictures(next_, "V3_BtnN_N", "V3_BtnN_N", "V3_BtnN_H");
    for (int i = 0; i < kLinkCount; ++i) {
        linkEvents_[size_t(i)].book = this;
        linkEvents_[size_t(i)].target = kLinkTargets[size_t(i)];
        links_[size_t(i)].SetEvent(&linkEvents_[size_t(i)]);
    }
    mask_.Load("ImageBDIHelpMask", 0, 1);
    MoveTo(x_, y_);
    for (GameUi* child : std::initializer_list<GameUi*>{&icon_, &close_, &previous_, &next_, &index_}) AddChild(child);
    for (ButtonUi& link : links_) AddChild(&link);
    previous_.Hide();
    next_.Hide();
    index_.Hide();
    ShowLinks(false);
    RootBoxUI::GetInstance().AddChild(this);
}

V3_DisplayHelpDlg::~V3_DisplayHelpDlg() = default;

void V3_DisplayHelpDlg::MoveTo(int32_t x, int32_t y) {
    SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    icon_.SetRect(UIRect(x + 27, y + 27, x + 51, y + 51));
    close_.SetButtonRect(UIRect(x + 614, y + 27, x + 641, y + 51));
    index_.SetButtonRect(UIRect(x + 583, y + 27, x + 610, y + 52));
    previous_.SetButtonRect(UIRect(x + 21, y + 408, x + 45, y + 434));
    next_.SetButtonRect(UIRect(x + 622, y + 408, x + 649, y + 434));
    for (int i = 0; i < kLinkCount; ++i) {
        const bool left = i < 9;
        const auto& row = kLinkRows[i % 9];
        links_[size_t(i)].SetButtonRect(UIRect(x + (left ? 98 : 378), y + row[0], x + (left ? 318 : 598), y + row[1]));
    }
}

void V3_DisplayHelpDlg::ShowLinks(bool shown) {
    for (ButtonUi& link : links_) {
        if (shown)
            link.Unhide();
        else
            link.Hide();
    }
}

void V3_DisplayHelpDlg::ShowPage(int page) {
    CriticalSectionLock hold(InterfaceUiLock());
    pageLoaded_ = false;
    pageFailed_ = false;
    if (!mask_.GetRecord()) {  // the sprites may not have been there when the book was built
        mask_.Release();
        mask_.Load("ImageBDIHelpMask", 0, 1);
    }
    if (!IsVisible()) {
        // The book may have been built before the game view had its size (or the view changed
        // since): it opens centred in the view as it is now.
        const UIPoint at = OpeningPosition();
        x_ = at.x;
        y_ = at.y;
        MoveTo(x_, y_);
    }
    if (page < 0) page = 0;
    if (page >= kPastTheEnd) page = kPastTheEnd;
    page_ = page;
    if (page != 0) previous_.Unhide();
    if (page != kLastPage) next_.Unhide();
    index_.Unhide();
    Show(true, true);
    ShowLinks(page == kIndexPage);
}

void V3_DisplayHelpDlg::PreviousPage() {
    pageLoaded_ = false;
    pageFailed_ = false;
    const int page = page_.load();
    if (page <= 0) return;
    page_ = page - 1;
    if (page - 1 == 0) previous_.Hide();
    next_.Unhide();
    ShowLinks(page - 1 == kIndexPage);
}

void V3_DisplayHelpDlg::NextPage() {
    pageLoaded_ = false;
    pageFailed_ = false;
    const int page = page_.load();
    if (page < 0 || page > kLastPage - 1) return;
    page_ = page + 1;
    if (page + 1 == kLastPage) next_.Hide();
    previous_.Unhide();
    ShowLinks(page + 1 == kIndexPage);
}

void V3_DisplayHelpDlg::Hide() {
    page_ = -1;
    previous_.Hide();
    next_.Hide();
    index_.Hide();
    ShowLinks(false);
    pageLoaded_ = false;
    pageFailed_ = false;
    picture_.Release();
    BoxUi::Hide();
}

void V3_DisplayHelpDlg::LoadPage(int page) {
    const uint64_t now = UiClock().NowMs64();
    if (pageFailed_ && now - pageFailedAtMs_ < 1000) return;
    pageFailed_ = true;
    pageFailedAtMs_ = now;
    HelpBitmap bitmap;
    if (Global::LoadHelpBitmap(PagePath(page), bitmap) != Global::kOk) return;
    const std::vector<uint8_t> rows = TopDownRows(bitmap);
    if (rows.empty()) return;
    pageFailed_ = false;
    picture_.Release();
    picturePalette_ = std::move(bitmap.palette);
    picture_.LoadSpriteData(rows.data(), picturePalette_.data(), uint16_t(bitmap.width), uint16_t(bitmap.height), 12);
    pageLoaded_ = true;
}

void V3_DisplayHelpDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    const int page = page_.load();
    if (page >= 0 && page <= kLastPage) {
        if (!pageLoaded_) LoadPage(page);
        if (pageLoaded_) picture_.DrawEx(x_, y_, params, mask_.IsLoaded() ? &mask_ : nullptr);
    }
    GameUi::Draw(params);
}
