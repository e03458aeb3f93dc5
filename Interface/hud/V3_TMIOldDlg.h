// The old map window: 148 x 152 pixels with the 96 x 96 tiles around the player from
// "TMI_Map.dat" (Interface/hud/TmiMap.h), one pixel per tile, squares for the NPCs, items and monsters
// in view, the position text, five filter buttons and, with YOUR_RADAR_POSITION, the player's
// marker. The world's picture is read once per change of world; the map is composed again only
// when the picture, the player's tile or a square changed, and written to the canvas only when
// it was composed again or the canvas no longer holds what the last write left.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/hud/TmiMap.h"
#include "ui/ButtonUi.h"
#include "ui/StaticTextUI.h"

class V3_TMIOldDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 148, kHeight = 152;

    using ActionEvent = minimap::ActionEvent;

    static V3_TMIOldDlg& GetInstance();
    ~V3_TMIOldDlg() override;

    void Hide() override { BoxUi::Hide(); }
    void Draw(const DrawParams* params) override;
    // The stored place from the layout, then ShowAtSavedPosition. Returns 0.
    int Open();
    void ShowAtSavedPosition();
    void MoveTo(int32_t x, int32_t y) override;
    void RefreshMap();
    void ToggleNpcs(bool rebuildOptions);
    void ToggleObjects(bool rebuildOptions);
    void TogglePlayers(bool rebuildOptions);
    void ToggleMonsters(bool rebuildOptions);
    void ToggleAttackRange(bool rebuildOptions);
    void RefreshFilterButtons(bool rebuildOptions);
    // Reads the world's picture when the world differs from the one held (a world outside 0..7
    // is world 0); a failed read leaves the picture black until the world changes.
    void LoadWorldImage(int world);

    // Where "TMI_Map.dat" is looked for, in order, for a server name (unset: the server's folder,
    // then the game folder).
    using PathResolver = std::function<std::vector<std::string>(const std::string& server)>;
    static void SetPathResolver(PathResolver resolver);

    int32_t LoadedWorld() const { return loadedWorld_; }
    // Files opened for world pictures so far.
    uint32_t FileOpens() const { return fileOpens_; }
    // Times the map's cells were composed, and times they were written to the canvas, so far.
    uint32_t Compositions() const { return compositions_; }
    uint32_t CanvasWrites() const { return canvasWrites_; }
    const uint16_t* Cells() const { return cells_.get(); }
    const tmimap::WorldPicture& Picture() const { return *picture_; }
    UIPoint StoredPosition() const { return {placement_.X(), placement_.Y()}; }
    GraphUI& MapControl() { return map_; }
    GraphUI& PlayerMarker() { return marker_; }
    ButtonUi& DragArea() { return dragArea_; }
    ButtonUi& NpcButton() { return npcs_; }
    ButtonUi& ObjectButton() { return objects_; }
    ButtonUi& PlayerButton() { return players_; }
    ButtonUi& MonsterButton() { return monsters_; }
    ButtonUi& RangeButton() { return range_; }
    StaticTextUI& PositionText() { return posText_; }

private:
    V3_TMIOldDlg();
    void ToggleFilter(minimap::Filter f, bool rebuildOptions);
    // Composes the cells when the picture, the tile or the squares differ from the last
    // composition.
    void ComposeIfChanged(int32_t px, int32_t py);
    // Writes the cells to the canvas unless these cells were written last and the canvas still
    // holds what that write left there.
    void WriteCanvas(const minimap::LockedPixels& pixels);

    // What the cells were last composed from (the picture by its version).
    struct Composed {
        bool valid = false;
        uint32_t picture = 0;
        int32_t px = 0, py = 0;
        std::vector<minimap::ObjectSquare> squares;
    };
    // What the last write left on the canvas: the composition written, the colour key and the
    // pixels it covered.
    struct Canvas {
        uint32_t cells = 0;
        bool valid = false, hasKey = false;
        uint16_t key = 0;
        int rows = 0, columns = 0;
        std::vector<uint16_t> pixels;
        bool Holds(const minimap::LockedPixels& now, int rows, int columns) const;
        void Keep(const minimap::LockedPixels& now, int rows, int columns);
    };
    // The position text of the last refresh and the place it shows.
    struct Place {
        bool valid = false;
        int16_t x = 0, y = 0, world = 0;
        std::string text;
    };

    int32_t loadedWorld_ = -1;
    // Changes whenever the picture may have changed.
    uint32_t pictureVersion_ = 0;
    uint32_t compositions_ = 0, canvasWrites_ = 0;
    Composed composed_;
    Canvas canvas_;
    Place place_;
    bool loading_ = false;
    bool picturesLoaded_ = false;
    uint32_t fileOpens_ = 0;
    std::unique_ptr<uint16_t[]> cells_;
    std::unique_ptr<tmimap::WorldPicture> picture_;
    std::vector<minimap::ObjectSquare> squares_;
    ActionEvent npcsEvent_, objectsEvent_, playersEvent_, monstersEvent_, rangeEvent_;
    ButtonUi dragArea_;
    GraphUI background_, map_, marker_;
    StaticTextUI posText_;
    ButtonUi npcs_, objects_, players_, monsters_, range_;
};
