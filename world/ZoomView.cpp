// The zoom of the world view: the centre of the finished world frame stretched over the view.
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "display/DDraw.h"
#include "display/IDirectXDraw.h"
#include "world/Tileset.h"
#include "world/Zoom.h"

ZoomSource ZoomSourceRect(int viewWidth, int viewHeight, int percent) {
    if (percent <= Zoom::kMin || viewWidth <= 0 || viewHeight <= 0) return {};
    const int w = viewWidth * 100 / percent, h = viewHeight * 100 / percent;
    const int left = (viewWidth - w) / 2, top = (viewHeight - h) / 2;
    return {left, top, left + w, top + h};
}

void Tileset::DrawZoomed() {
    if (!CharacterOptions::Instance().GetWorldZoom()) return;
    const int percent = Zoom::Instance().Get();
    if (percent <= Zoom::kMin || !g_zoomSurface) return;
    IDirectXDraw* display = GetDirectXDraw();
    DDrawSurface* back = display ? display->GetBackBuffer() : nullptr;
    if (!back) return;
    const Global& g = Global::GetInstance();
    const int W = g.GetViewWidth(), H = g.GetViewHeight();
    if (W <= 0 || H <= 0) return;
    RECT whole{0, 0, W, H};
    g_zoomSurface->Blt(&whole, back, &whole, DDBLT_WAIT, nullptr);
    const ZoomSource s = ZoomSourceRect(W, H, percent);
    RECT source{s.left, s.top, s.right, s.bottom};
    back->Blt(&whole, g_zoomSurface, &source, DDBLT_WAIT, nullptr);
}
