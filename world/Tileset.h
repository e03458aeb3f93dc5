// The map view: the geometry of the view and of the map window, the layer-file paths of every
// world, the per-id tables of world-graphic loaders and wall sets with their loaded flags, the
// view buffers and surfaces, the scroll state, the range-ellipse points and the sprite arrays into
// which the graphic loaders load every world graphic; the drawing of a frame (terrain, then the
// world objects).
//
// The World lock (Lock/Unlock, re-entrant) guards the map view. Paths that also take the Objects
// lock (VisualObjectList) take World first. The map-view mutex guards only the range ellipse.
//
// Construction is an explicit start-up step (Create); start-up then sets the sizes (tile, view,
// window, world, number of worlds) and the graphics set-up equips the buffers and surfaces.
//
// The layer files of a world are looked for at each jump (the map-loading indicator shows the
// load). Until their terrain is read, and whenever they are missing, the view is drawn as a plain
// ground of cells, so the program runs without map data.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "core/TickTimer.h"
#include "core/Locks.h"
#include "display/WrittenArea.h"
#include "sprites/BasicSprite.h"
#include "sprites/CV2Sprite.h"
#include "sprites/SurfaceSprite.h"
#include "world/GraphicDrawTable.h"
#include "world/ObjectMapView.h"
#include "world/SpriteArray.h"
#include "world/VariantTable.h"
#include "world/VisualObjectList.h"
#include "world/WallSet.h"
#include "world/WallSetSpriteTables.h"

class DDrawSurface;
class VRKPacket;

// One point of the range ellipse, in frame-surface pixels.
struct RangeEllipsePoint {
    int32_t x = 0, y = 0;
    uint16_t colour = 0;  // RGB565
    uint8_t opacity = 0;  // 0 to 255
};

// An owned array of unsigned 16-bit cells with its cell count.
struct CellBuffer {
    std::unique_ptr<uint16_t[]> cells;
    uint32_t count = 0;
    void Allocate(uint32_t n) {
        cells = std::make_unique<uint16_t[]>(n ? n : 1);
        count = n;
    }
};

// Blends range-ellipse points into RGB565 pixels (pitch in bytes); a point whose byte offset
// y x pitch + 2 x x falls outside the pixels is skipped.
void BlendRangePoints(uint8_t* pixels, int32_t pitch, int32_t height, const std::vector<RangeEllipsePoint>& points);

// Draws the level-up notice onto the back buffer (the display's text layer registers it).
void SetLevelUpNoticeDrawer(void (*draw)(DDrawSurface* backBuffer, int32_t viewWidth));

// The terrain ring and the zoom surface, made by the graphics set-up.
extern DDrawSurface* g_terrainBackSurface;
extern DDrawSurface* g_zoomSurface;
// Set once the first map-window load has preloaded the listed graphics.
extern std::atomic<bool> g_mapIdsPreloaded;
// Map objects are kept out of the terrain (the chat command "decors").
extern std::atomic<bool> g_boHideDecors;
// Grounds 83 to 86 take their winter patterns (the chat command "winterize", the enter-game reply).
extern std::atomic<bool> g_boWinterMode;

class Tileset {
public:
    static constexpr int kLayers = 6;
    static constexpr int kWorldSlots = 8;      // worlds that have layer paths
    static constexpr int kGraphicIds = 16384;  // world-graphic ids 0 to 16383
    static constexpr int kGroundArrays = 95;
    static constexpr int kGroundSprites = 25492;
    static constexpr int kViewLayerMargin = 36;  // view-layer cells beyond the ring on each side
    static constexpr int kGraphicFamilies = 210;
    static constexpr int kGraphicFamilySprites = 3452;
    static constexpr int kWeatherArrays = 5;
    static constexpr int kWeatherSingles = 3;
    // The weather arrays (pairs: sprite, mask) and single weather sprites.
    static constexpr int kRainPair = 3;  // only its first slot is loaded ("Weather_Rain")
    static constexpr int kLightningPair = 4;
    static constexpr int kFogSprite = 0, kSnowSprite = 1, kSecondSnowSprite = 2;
    static constexpr int kFurtherSingles = 3;
    static constexpr int kSpriteArrays =
        kGroundArrays + kGraphicFamilies + kWeatherArrays + kWeatherSingles + kFurtherSingles;
    static constexpr int kWallSetTables = WallSetSpriteTables::kTables;
    static constexpr int kWallSetTableSize = WallSetSpriteTables::kTableSize;
    static constexpr int32_t kCellWidth = 32, kCellHeight = 16;
    // The suffixes of the six layer files: ground, objects, smooth tiles, music, light, ambience.
    static constexpr char kLayerSuffixes[kLayers] = {'1', '2', 'A', 'M', 'L', 'X'};
    // The eight worlds in the order of their indices.
    static const std::array<const char*, kWorldSlots> kWorldMapNames;

    // A world-graphic loader: loads the sprites of one graphic or group into sprite members. It
    // may run more than once and on several threads at once, and is harmless then.
    using WorldGraphicLoader = void (*)();
    using GraphicLoader = WorldGraphicLoader;
    // Sends the keep-alive request while the graphics preload.
    using KeepAliveSender = std::function<void()>;

    // The process-wide map view: Create builds it (the start-up step; later calls do nothing),
    // Instance returns it (building it on first use when start-up has not).
    static void Create();
    static Tileset& Instance();
    explicit Tileset(VisualObjectList* objects = nullptr);
    ~Tileset();
    Tileset(const Tileset&) = delete;
    Tileset& operator=(const Tileset&) = delete;

    // ---- The World lock ----
    void Lock();
    void Unlock();
    CriticalSectionWrapper& LockObject() { return m_worldLock; }

    // ---- Sizes (start-up) ----
    void SetTileSize(int8_t width, int8_t height);
    // Columns and rows of the view; the view is one more of each. Tells the objects the range.
    void SetViewTiles(int8_t columns, int8_t rows);
    void SetWindowSize(int16_t width, int16_t height);
    void SetWorldSize(int16_t width, int16_t height);
    void SetMaxWorlds(int8_t count);
    int8_t GetTileWidth() const { return m_tileWidth; }
    int8_t GetTileHeight() const { return m_tileHeight; }
    int8_t GetViewTilesX() const { return m_viewTilesX; }
    int8_t GetViewTilesY() const { return m_viewTilesY; }
    int8_t GetShownTilesX() const { return m_shownTilesX; }
    int8_t GetShownTilesY() const { return m_shownTilesY; }
    int16_t GetWindowWidth() const { return m_windowWidth; }
    int16_t GetWindowHeight() const { return m_windowHeight; }
    int16_t GetWorldWidth() const { return m_worldWidth; }
    int16_t GetWorldHeight() const { return m_worldHeight; }
    int8_t GetMaxWorlds() const { return m_maxWorlds; }
    const SurfaceSprite& GetTileSprite() const { return m_tileSprite; }
    // The largest view the signed 8-bit view sizes hold, in whole tiles.
    static constexpr int kMaxViewTiles = 126;

    // ---- Worlds ----
    // Where layer paths come from: the file path of a name in the game folder (empty server) or
    // in a server's folder, and the current server's name. Default: the user settings.
    struct PathSource {
        std::function<std::string(const std::string& name, const std::string& server)> filePath;
        std::function<std::string()> serverName;
    };
    void SetPathSource(PathSource source);
    // Registers the next world (slot 0 first): the game-folder and server-folder paths of its six
    // layer files, the base name with each layer suffix appended. A ninth world has no slot: it
    // is refused (logged) and the result is false.
    bool AddWorld(const std::string& baseName);
    int LoadedWorlds() const { return m_worldCount.load(); }
    // [k][world]: k 0 to 5 the game-folder path of layer k, k 6 to 11 the server-folder path.
    const std::string& LayerPath(int k, int world) const;
    // Forgets the registered worlds (before a new registration from slot 0).
    void RemoveAllWorlds();

    // ---- Graphics tables ----
    void SetGraphicLoader(int32_t id, GraphicLoader loader);
    GraphicLoader GetGraphicLoader(int32_t id) const;
    // Empties the whole loader table (and the second loaders).
    void ClearGraphicLoaders();
    // A second loader that an id's load step runs after the id's own loader: for ids whose draws
    // read members that another loader fills. Null removes it.
    void SetSecondLoader(int32_t id, GraphicLoader loader);
    GraphicLoader GetSecondLoader(int32_t id) const;
    // Creates a wall set with `variantCount` numbered variants and `exceptionCount` exceptions,
    // points ids F to F + 9 and F + 12 + 2k, F + 13 + 2k (k = 1 to the exceptions) at it and gives
    // it the next slot of the fourteen group tables. Refused with a log line (false, nothing
    // changed): a tenth set, a variant count below 1, exceptions outside 0 to 5, no prefix or one
    // longer than WallSet::kMaxPrefix, or ids outside 0..16383.
    bool RegisterWallSet(int32_t firstId, const char* prefix, int32_t variantCount, int32_t exceptionCount);
    WallSet* GetWallSet(int32_t id) const;
    static constexpr int kMaxWallSets = kWallSetTableSize - 1;
    int32_t WallSetCount() const { return m_wallSetCount; }
    // Per id, set once its loader or its wall set's load has run. Ids outside 0..16383 have none.
    bool IsGraphicLoaded(int32_t id) const;
    void SetGraphicLoaded(int32_t id, bool loaded);
    // Runs the loader (or wall-set load) of an id once, unless it is loaded; then marks it loaded.
    // Loaders of one function run one at a time (a family loader loads the same sprites whatever
    // id it is called with). False when the id has neither, or when its load step threw (logged;
    // the id stays unmarked).
    bool LoadGraphic(int32_t id);

    // ---- Graphic preload ----
    // The list the workers share; a taken entry becomes -1.
    struct PreloadList {
        std::vector<int32_t> ids;
        std::mutex mutex;
    };
    // The body of one preload worker: takes the next untaken id of the list and loads it, until the
    // list is done; worker 0 sends the keep-alive when more than 1000 ms have passed on the clock.
    void PreloadWorker(int index, PreloadList& list, IClock& clock, const KeepAliveSender& keepAlive);
    // Loads every listed id on `workers` threads (0: max(2, hardware threads)) and joins them all.
    // Returns false when a thread could not be started (the started ones still finish and are
    // joined; the error is logged).
    bool PreloadGraphics(std::vector<int32_t> ids, int workers = 0, IClock* clock = nullptr,
                         KeepAliveSender keepAlive = {});
    static int PreloadWorkerCount();

    // ---- Sprites ----
    SpriteArray& GroundPattern(int index) { return m_groundPatterns[static_cast<size_t>(index)]; }
    // Rows and columns of each ground grid (the array of six grids: 96 x 16; the six variants: 1 x 6).
    static void GroundPatternShape(int index, int& rows, int& columns);
    SpriteArray& GraphicFamily(int index) { return m_graphicFamilies[static_cast<size_t>(index)]; }
    // Gives a family its sprites (the catalogue, once per family); false beyond the family sprites.
    bool AllocateGraphicFamily(int index, int32_t count);
    SpriteArray& WeatherArray(int index) { return m_weatherArrays[static_cast<size_t>(index)]; }
    CV2Sprite& WeatherSprite(int index) { return m_weatherSprites[static_cast<size_t>(index)]; }
    CV2Sprite& FurtherSprite(int index) { return m_furtherSprites[static_cast<size_t>(index)]; }
    // Adds one sprite array to a wall-set table; false when the table is full.
    bool AddWallSetSprites(int table, int32_t count);
    int32_t WallSetSpriteCount(int table) const { return m_wallSetSprites.Count(table); }
    // Total sprites in the fixed arrays (the graphic families count what was allocated).
    int32_t SpriteCount() const;
    VariantTable& Variants() { return m_variantTable; }

    // ---- Layers and surfaces (the graphics set-up) ----
    CellBuffer& Layer(int k) { return m_layers[static_cast<size_t>(k)]; }
    CellBuffer& ViewGround() { return m_viewGround; }
    CellBuffer& ViewObjects() { return m_viewObjects; }
    CellBuffer& ViewLayerA() { return m_viewLayerA; }
    DDrawSurface*& FrameSurface() { return m_frameSurface; }
    DDrawSurface*& TerrainSurface() { return m_terrainSurface; }
    // Releases the frame, zoom, terrain and terrain-ring surfaces that exist and are valid, and
    // forgets all four (safe to call again).
    void ReleaseSurfaces();

    // ---- Light and the range ellipse ----
    // 0x00BBGGRR to RGB565.
    static uint16_t RgbToPixel(uint32_t colour);
    // The soft outline of a width x height ellipse around (centreX, centreY): full opacity on the
    // ellipse, fading over 4 + band pixels inward and band pixels outward. Empty unless the view
    // is large (at least 1600 x 800) and the surface exists.
    static std::vector<RangeEllipsePoint> MakeLightMask(int centreX, int centreY, unsigned width, unsigned height,
                                                        DDrawSurface* surface, uint32_t colour, uint8_t maxOpacity,
                                                        int band);
    // Recolours the points (under the map-view mutex) when the view is large.
    void SetLightEntriesColour(std::vector<RangeEllipsePoint>& points, uint32_t colour);
    void SetAmbientColour(uint32_t colour) { SetLightEntriesColour(m_rangeEllipse, colour); }
    void SetRangeEllipse(std::vector<RangeEllipsePoint> points);
    std::vector<RangeEllipsePoint> CopyRangeEllipse();

    // ---- Graphics set-up and world-graphic drawing ----
    // Sizes the layer and view buffers, makes the four surfaces, builds the range ring and fills
    // the colour tables when the display has not. Nothing, and false, when a view or window size
    // is 0. Once, on the set-up thread, before the world is drawn (the graphics catalogue then
    // binds its world-graphic loaders and wall sets, and the weather sprites are loaded).
    bool InitGraphics();
    // Loads the weather sprites: three rain pairs, the first slot of a fourth pair, the lightning
    // pair, the two snows and the fog, in this order.
    void LoadWeatherSprites();
    // Draws world graphic `id` for the cell in m_drawCellX, m_drawCellY at (x, y): ids below 0 or
    // above 16384 count as 0; an id not yet loaded runs its load step first, and one that has
    // neither loader nor wall set draws as 0; then the id's case, else its wall-set piece, else the
    // "Black Tile" placeholder. In overlap mode (the overlap mask of world object `objectId`; clip
    // set) the sprite layer leaves out shadows. Calls must not overlap (debug builds check).
    void DrawGraphic(int32_t x, int32_t y, int32_t id, const RECT* clip, const RECT* wrap, DDrawSurface* target,
                     uint8_t overlapMode = 0, int32_t objectId = 0);
    // The current terrain column (the view-window column being drawn).
    int32_t TerrainColumn() const { return m_drawCellX; }
    // The map position of the cell being drawn, from the player's tile and the view cell.
    int32_t CellX() const;
    int32_t CellY() const;
    // The variant-table number (1 to 11) of the cell being drawn.
    uint16_t CellVariant() const;
    // The draw cases of the ids (filled by the catalogue) and an observer that sees the draws
    // instead of the targets (null: draw).
    GraphicDrawTable& DrawCases() { return *m_drawCases; }
    void SetDrawObserver(GraphicDrawObserver* observer) { m_drawObserver = observer; }
    // The fir's base ("SapinNoelBased"), drawn by the world objects under the fir's lights; set by
    // the catalogue with the draw cases (null: none). The entry is drawn as it stands: until its
    // loader has run it holds no picture.
    void SetFirBase(CV2Sprite* sprite) { m_firBase.store(sprite, std::memory_order_release); }
    CV2Sprite* FirBase() const { return m_firBase.load(std::memory_order_acquire); }
    // Runs a loader for this map view: the loader's sprites go into this map view's groups.
    void RunGraphicLoader(GraphicLoader loader);
    // The map view whose loader runs on this thread (the process-wide one outside a run).
    static Tileset& LoaderTarget();
    // The sprite groups that loaders of many families share, and "Black Tile": the surface the
    // placeholder draws (loaded once, never replaced) and the sprite of ground ids without a grid.
    static constexpr int kObjectSprites = 259, kTreeSprites = 43;
    SpriteArray& ObjectSprites() { return m_objectSprites; }
    SpriteArray& TreeSprites() { return m_treeSprites; }
    SurfaceSprite& BlackTileSurface() { return m_graphicSurface; }
    CV2Sprite& BlackTileSprite() { return FurtherSprite(0); }
    // Loads "Black Tile" into the placeholder surface unless it holds it (a missing name leaves it
    // empty and is tried again by the next call).
    void LoadBlackTileSurface();
    bool BlackTileSurfaceReady() const { return m_blackTileReady.load(std::memory_order_acquire); }

    // ---- The map window ----
    // The hooks of the first map-window load: the connection check is told to wait, and the
    // keep-alive goes out while the listed graphics preload.
    struct MapLoadHooks {
        std::function<void()> resetReceiveTime;
        KeepAliveSender keepAlive;
    };
    void SetMapLoadHooks(MapLoadHooks hooks);
    MapLoadHooks GetMapLoadHooks();
    // Loads the 256 x 256 window whose corner is world cell (x, y), with its map animations (up to
    // nine blocks of each layer file); the first load of the run preloads the graphics of Map.ID1
    // and Map.ID2. World lock held. Returns the number of layer files found (0 to 6).
    int LoadMapWindow(int32_t x, int32_t y, uint16_t world);
    // Reloads the window centred on the player when fewer than a view of cells (at most a quarter
    // window less one) remain on a side.
    void KeepWindowAroundPlayer();
    // The cell of layer 1, M, L or X at a world position; outside the window, the nearest edge cell.
    uint16_t GetGroundId(int32_t x, int32_t y) const { return WindowCell(0, x, y); }
    uint16_t GetMusicArea(int32_t x, int32_t y) const { return WindowCell(3, x, y); }
    uint16_t GetLightColour(int32_t x, int32_t y) const { return WindowCell(4, x, y); }
    uint16_t GetAmbienceArea(int32_t x, int32_t y) const { return WindowCell(5, x, y); }
    // The cell of a layer at a window column and row (0 outside the window).
    uint16_t WindowLayerCell(int layer, int32_t column, int32_t row) const;
    // True once the layers have their window size (the graphics set-up).
    bool HasWindowLayers() const;

    // Loads SmoothTiles.bin (the server's folder, else the game folder) into the smooth-tile table.
    void LoadSmoothTiles();

    // ---- Terrain ----
    // Rebuilds the view layers from the window and draws the strips of the prepared step into
    // the terrain ring: bit 0 a row strip, bit 1 a column strip. World lock held.
    void RenderTerrain(int flags);
    // Rebuilds the view layers and redraws the whole ring (a jump).
    void RedrawTerrain();
    // The view layers from the window around the player's window cell. A view cell takes the
    // window cell of index wy x window width + wx; an index of 65535 or more (or below 0, or
    // beyond the layers) is outside and shows ground 20. After a jump nothing else is looked at,
    // so a column just left or right of the window reads the end of the row above or the start of
    // the row below; on a step a column or row below 0 or above 3071 is outside as well.
    enum class ViewRebuild { kJump, kStep };
    void RebuildViewLayers(ViewRebuild kind);
    // Draws the ground of view cell (c, r) at (x, y): its blended transition, else its plain ground.
    void DrawCellGround(int32_t c, int32_t r, int32_t x, int32_t y, const RECT* clip, const RECT* wrap,
                        DDrawSurface* target);
    // The blended transition tile of a smooth-tile id for a view cell; false when the plain ground
    // is to be drawn instead.
    bool DrawTerrainTile(int32_t x, int32_t y, uint16_t smoothId, const RECT* clip, const RECT* wrap,
                         DDrawSurface* target, int32_t cellX, int32_t cellY, int32_t stride);
    // The sprite of a ground id at the cell being drawn (m_drawCellX, m_drawCellY); "Black Tile"
    // for a ground id without a pattern. Loads the pattern on first use.
    CV2Sprite* TerrainSprite(uint16_t groundId);
    // Draws a ground id at (x, y): with the sprite TerrainSprite picks when the id has a pattern,
    // else with the world-graphic drawer (without one, "Black Tile").
    void DrawGroundGraphic(int32_t x, int32_t y, uint16_t groundId, const RECT* clip, const RECT* wrap,
                           DDrawSurface* target);
    // Draws a map object's world graphic (the world-graphic drawer, registered by the catalogue);
    // without one, map objects are not drawn. In overlap mode the graphic goes into the overlap
    // mask of world object objectId (see DrawGraphic); every other draw passes 0 and 0.
    using GraphicDrawer = void (*)(Tileset& tiles, int32_t x, int32_t y, int32_t id, const RECT* clip, const RECT* wrap,
                                   DDrawSurface* target, uint8_t overlapMode, int32_t objectId);
    static void SetGraphicDrawer(GraphicDrawer drawer);
    // Ground ids that TerrainSprite answers (0 to 131; larger ids are map objects).
    static bool IsGroundGraphic(int32_t id) { return id >= 0 && id <= 131; }
    // A pattern counts as loaded from now on (its sprites were filled some other way).
    void MarkGroundPatternLoaded(int index);
    // The pattern array, columns, rows and first row of a ground id (false: none).
    static bool GroundPatternOf(uint16_t groundId, int& index, int& columns, int& rows, int& firstRow);
    // Whether the terrain ring holds a drawn view.
    bool TerrainReady() const { return terrainReady_; }

    // The map window, the ring and the prepared step (World lock).
    int32_t m_windowOriginX = 0, m_windowOriginY = 0;
    int32_t m_windowCutLeft = 0, m_windowCutTop = 0;
    int32_t m_playerWindowX = 0, m_playerWindowY = 0;
    uint16_t m_world = 0;
    int32_t m_ringOffsetX = 0, m_ringOffsetY = 0;
    int32_t m_savedRingOffsetX = 0, m_savedRingOffsetY = 0;
    int32_t m_shownRingOffsetX = 0, m_shownRingOffsetY = 0;  // the origin the frame shows
    int16_t m_stepX = 0, m_stepY = 0;

    // ---- Jumps, steps and frames (World lock held by the callers) ----
    // What scrolling needs of the game flow: the walk-to-target origin goes to the own tile after
    // each step, walking stops before a reload, and requests go to the server. Default: nothing,
    // nothing, the game connection.
    struct ScrollHooks {
        std::function<void()> resetWalkOrigin;
        std::function<void()> stopWalking;
        std::function<void(const VRKPacket&)> sendRequest;
    };
    void SetScrollHooks(ScrollHooks hooks);
    ScrollHooks GetScrollHooks();
    // Frames per step and pixels per frame come from this timer (default: the program's).
    void SetTickTimer(const TickTimer* timer) { tickTimer_ = timer; }
    // Rebuilds the whole view around tile (x, y) of a world: the ring from its origin, the map
    // window, the view layers, every cell of the view and its margin, the view rectangles; with
    // reloadZone the zone data of the world is loaded and the zone at (x, y) checked first. The
    // rebuilt view is at rest: a scroll that was running belonged to the old terrain.
    void JumpTo(int32_t x, int32_t y, uint16_t world, bool reloadZone);
    // Prepares the step of the own character to tile (x, y), at most one tile from the current one
    // in each axis (a farther target counts as one tile toward it): the own tile and window cell
    // move, the ring's origin moves by a tile and the strip the step exposes is drawn into the
    // ring. While a prepared step waits for FinishScroll, a new call changes nothing. Returns the
    // keypad code of the prepared step (0 for none).
    uint8_t MovePlayer(int32_t x, int32_t y);
    // Commits the prepared step: the ring is copied into the terrain surface at its new origin,
    // the own object faces the step, and the frames start scrolling the view one tile. With no
    // step prepared it only brings the view to rest. Takes the Objects lock after the World lock.
    void FinishScroll();
    // Drops every world object and rebuilds the view around the own tile (World, then Objects
    // lock), then asks the server for the view again (request 60).
    void ReloadAroundPlayer();
    // Shows cols + 1 by rows + 1 tiles of the view, centred in the terrain, and tells the objects.
    void SetViewWindow(int32_t cols, int32_t rows);
    // One frame of the running scroll: the source rectangle moves one frame's pixels toward its
    // resting place. Called once per drawn frame.
    void AdvanceScroll();
    // The displacement of the objects while a scroll runs (0, 0 when none runs).
    void ScrollObjectOffset(int32_t& dx, int32_t& dy) const;
    // The keypad code of a step: 7 8 9 / 4 - 6 / 1 2 3 with y growing downward; 0 for no step.
    static uint8_t StepDirection(int32_t dx, int32_t dy);
    // The sub-tile offset of a running scroll in pixels: where the objects of the view are drawn
    // relative to their resting place (0 at rest).
    int32_t ScrollPixelX() const { return m_terrainBaseRect.left - m_scrollSourceRect.left; }
    int32_t ScrollPixelY() const { return m_terrainBaseRect.top - m_scrollSourceRect.top; }

    // ---- Overlaps and foreground ----
    // Builds the overlap image of an object standing on view cell (col, row): the image is filled
    // with its colour key and the foreground graphics (ids 1301 to 9999) of the 38 rows below
    // the object and 15 columns to either side are drawn into it, nearer over farther. The image
    // lies on the frame at (posX, posY); (originX, originY) is added to every position. The
    // graphics are drawn in overlap mode for ownerId: pieces that stay out of masks are left out,
    // and an animated decoration in front of the object is recorded for it instead of drawn.
    // bounds->overlap becomes 1 when something was drawn, 0 otherwise; it is left as it was when
    // decorations are hidden, the image has no surface or its pixels cannot be had.
    void DrawOverlap(int32_t col, int32_t row, int32_t originX, int32_t originY, int32_t posX, int32_t posY,
                     SurfaceSprite* image, uint8_t unused, FrameBounds* bounds, int32_t ownerId);
    // Draws again, onto the target and within the rectangle an animated decoration of cell
    // (col, row) covered, the foreground graphics (ids 1301 to 9998) in front of it.
    void RedrawForegroundInRect(int32_t col, int32_t row, int32_t originX, int32_t originY, int32_t posX, int32_t posY,
                                DDrawSurface* target, const RECT* rect);
    // Whether an object on view cell (col, row) stands on a table: (0, -3, height 3 to 6) when a
    // table graphic lies in the cells below it, else (0, 0, 0).
    void GetStandOffset(int16_t col, int16_t row, int16_t* offsetX, int16_t* offsetY, int16_t* height) const;

    // Placement resets: scroll-step count 0, direction 1.
    void ResetScrollState();

    int32_t X() const { return x_.load(); }
    int32_t Y() const { return y_.load(); }
    uint16_t World() const { return world_.load(); }
    // The prepared step and whether one is prepared (the objects' scroll compensation).
    int16_t ScrollDx() const { return m_stepX; }
    int16_t ScrollDy() const { return m_stepY; }
    int32_t ScrollSteps() const { return scrollSteps_.load(); }
    uint8_t Scrolling() const { return m_stepFramesLeft != 0 ? 1 : 0; }
    bool TerrainLoaded() const { return terrainLoaded_.load(); }
    uint32_t Jumps() const { return jumps_.load(); }

    // The view rectangles and the step and scroll state (World lock).
    RECT m_frameDestRect{}, m_terrainBaseRect{}, m_scrollSourceRect{};
    std::array<RECT, 3> m_terrainCopyRects{};
    std::array<RECT, 4> m_wrapSourceRects{}, m_wrapDestRects{};
    int32_t m_stepFramesLeft = 0;
    int32_t m_scrollFramesLeft = 0;
    int16_t m_scrollStepX = 0, m_scrollStepY = 0;
    int32_t stepShiftX_ = 0, stepShiftY_ = 0;  // how far the prepared step moved the resting rectangle back

    // The world part of a frame: terrain, the object passes, range ellipse and weather on the frame
    // surface, the light into the back buffer, then the unlit labels, the level-up notice and the
    // zoom. viewShifted: the own character walks; animate: the frame advances animations. The
    // caller holds the World lock and then the Objects lock.
    void DrawFrame(bool viewShifted, int32_t originX, int32_t originY, bool animate);
    // The weather over the frame surface (while the weather option is on), and over any surface
    // with the draw flags given.
    void DrawWeather(bool animate);
    void DrawWeatherOn(DDrawSurface* target, uint32_t flags, bool animate);

    // ---- The world frame's own steps ----
    // Stretches the centre of the back buffer's view over the whole view by the zoom percentage
    // (nothing while the world-zoom option is off, at 100 percent, or without the zoom surface).
    void DrawZoomed();
    // The ids of the frame's overlap redraw (reused by each frame).
    std::vector<int32_t> m_overlapIds;
    // Blends each point into the surface (RGB565 channels, (colour x a + pixel x (255 - a)) / 255);
    // only on a large view with the radar-range option on. Points outside the pixels are skipped.
    void DrawRangeEllipse(DDrawSurface* surface, const std::vector<RangeEllipsePoint>& points);

    // The banner of the map view: raised with its start time, shown while up, cleared by the
    // game loop once more than kBannerMs have passed.
    static constexpr uint32_t kBannerMs = 5000;
    void RaiseBanner(uint32_t nowMs);
    // Clears the banner when its time is over; true when it was cleared now.
    bool ExpireBanner(uint32_t nowMs);
    bool BannerUp() const { return bannerUp_.load(); }

    // Called while the map window loads in game (the map-loading indicator).
    void SetMapLoadingHook(void (*hook)());

    // The view cell being drawn (the variant choices read it).
    int32_t m_drawCellX = 0, m_drawCellY = 0;
    int32_t m_viewRowBase = 0;

private:
    uint16_t WindowCell(int layer, int32_t x, int32_t y) const;
    // The world-graphic id of view-layer cell (x, y) (margin included); 0 outside the layer.
    uint16_t ViewObjectCell(int32_t x, int32_t y) const;
    // Draws a foreground map graphic with the world-graphic drawer (nothing without one), into
    // the overlap mask of object ownerId when overlapMode is set.
    void DrawForegroundGraphic(int32_t x, int32_t y, uint16_t id, const RECT* clip, DDrawSurface* target,
                               uint8_t overlapMode, int32_t ownerId);
    void LoadGroundPattern(int index, uint16_t groundId);
    // The map object of view cell (c, r) when it is of the pass's kind: flat (ids 1 to 498 and
    // 14000 to 14999) or tall (500 to 13999 and 15001 to 16384).
    void DrawMapObject(bool tall, int32_t c, int32_t r, int32_t x, int32_t y, const RECT* clip, const RECT* wrap,
                       DDrawSurface* target);
    // A step's new row (row true) or column of cells into the terrain ring: the ground and flat
    // map objects of the strip, then the tall map objects that reach into it.
    void DrawStrip(bool row);
    // The terrain into the frame's pixels, the whole frame or, when `restore` is given and the
    // terrain picture, the view and the frame are as at the last compose, only the parts `restore`
    // names (`whole` says which). False without a terrain picture.
    bool ComposeTerrain(uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, int32_t originX,
                        int32_t originY, const WrittenArea* restore, bool& whole);
    void DrawGround(uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, int32_t originX, int32_t originY);
    VisualObjectList& Objects();
    static bool ValidId(int32_t id) { return id >= 0 && id < kGraphicIds; }

    // Members in the order of construction.
    std::mutex m_mutex;                  // guards m_rangeEllipse
    CriticalSectionWrapper m_worldLock;  // the World lock
    VariantTable m_variantTable;
    int8_t m_tileWidth = 0, m_tileHeight = 0;
    int8_t m_viewTilesX = 0, m_viewTilesY = 0;
    int8_t m_shownTilesX = 0, m_shownTilesY = 0;
    int16_t m_windowWidth = 0, m_windowHeight = 0;
    int16_t m_worldWidth = 0, m_worldHeight = 0;
    CellBuffer m_viewGround, m_viewObjects, m_viewLayerA;
    std::array<CellBuffer, kLayers> m_layers;  // 1, 2, A, M, L, X
    std::array<GraphicLoader, kGraphicIds> m_graphicLoaders{};
    std::vector<std::pair<int32_t, GraphicLoader>> m_secondLoaders;  // few, set before the world is drawn
    std::array<WallSet*, kGraphicIds> m_wallSetById{};
    std::vector<std::unique_ptr<WallSet>> m_wallSets;
    std::unique_ptr<std::atomic<uint8_t>[]> m_graphicLoaded;  // kGraphicIds flags
    int32_t m_wallSetCount = 0;
    std::array<std::array<std::string, kWorldSlots>, 2 * kLayers> m_layerPaths;
    int8_t m_maxWorlds = 0;
    std::atomic<int8_t> m_worldCount{0};
    PathSource m_paths;
    DDrawSurface* m_frameSurface = nullptr;
    // What the last frame drew over the terrain on the frame surface (restored at the next), the
    // terrain placement of its compose, and the back buffer it lit.
    struct TerrainPlacement {
        const void* source = nullptr;
        int32_t baseX = 0, baseY = 0, width = 0, height = 0, pitch = 0;
        RECT dest{};
        const void* frame = nullptr;
        bool operator==(const TerrainPlacement&) const = default;
    };
    TerrainPlacement m_composed;
    WrittenArea m_drawnOverTerrain;
    DDrawSurface* m_litBackBuffer = nullptr;
    DDrawSurface* m_terrainSurface = nullptr;
    std::array<SpriteArray, kGroundArrays> m_groundPatterns;
    std::array<SpriteArray, kGraphicFamilies> m_graphicFamilies;
    int32_t m_graphicFamilySprites = 0;
    WallSetSpriteTables m_wallSetSprites;
    std::array<SpriteArray, kWeatherArrays> m_weatherArrays;
    std::unique_ptr<CV2Sprite[]> m_weatherSprites;
    std::unique_ptr<CV2Sprite[]> m_furtherSprites;
    SurfaceSprite m_tileSprite;
    SurfaceSprite m_graphicSurface;
    std::atomic<bool> m_blackTileReady{false};
    std::mutex m_blackTileMutex;
    SpriteArray m_objectSprites, m_treeSprites;
    std::unique_ptr<GraphicDrawTable> m_drawCases;
    GraphicDrawObserver* m_drawObserver = nullptr;
    std::atomic<CV2Sprite*> m_firBase{nullptr};
    std::atomic<bool> m_drawing{false};  // a DrawGraphic call runs (debug check)
    std::vector<RangeEllipsePoint> m_rangeEllipse;
    std::array<std::unique_ptr<uint8_t[]>, 3> m_blendScratch;  // 1024 bytes each

    // Scroll and placement state of the plain-ground view.
    VisualObjectList* objects_;
    // This view as the objects ask it; handed to the list, and registered for the program by Create.
    std::unique_ptr<ObjectMapView> objectView_;
    std::atomic<int32_t> x_{0}, y_{0};
    std::atomic<uint16_t> world_{0};
    std::atomic<int32_t> scrollSteps_{0};
    std::atomic<uint8_t> scrollDirection_{1};
    const TickTimer* tickTimer_ = nullptr;
    ScrollHooks scrollHooks_;
    std::atomic<bool> terrainLoaded_{false};
    std::atomic<uint32_t> jumps_{0};
    std::atomic<bool> bannerUp_{false};
    std::atomic<uint32_t> bannerStartMs_{0};
    std::atomic<void (*)()> mapLoadingHook_{nullptr};
    MapLoadHooks mapLoadHooks_;
    std::vector<std::string> missingLayerFiles_;                                 // logged once each
    std::array<std::atomic<uint8_t>, kGroundArrays + 1> groundPatternLoaded_{};  // + "Black Tile"
    std::mutex groundPatternMutex_;
    bool terrainReady_ = false;
};

// The World lock as a scope, seen by the lock-order observer.
class WorldHold {
public:
    explicit WorldHold(Tileset& t) : t_(t) { t_.Lock(); }
    ~WorldHold() { t_.Unlock(); }
    WorldHold(const WorldHold&) = delete;
    WorldHold& operator=(const WorldHold&) = delete;

private:
    Tileset& t_;
};
