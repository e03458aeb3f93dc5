// Generated stand-in data for trying the client where the game's own files are not installed:
// English texts for the screens up to the world ("translations.json") and simple generated art
// for the sprites those screens ask for by name (both sprite sets and both palette files).
//
// WriteDemoData never replaces a file it did not write: each file (and each sprite set, an index
// with its data file) is written when no file of that name exists yet, matched without regard to
// case as the client matches them. It lists what it wrote, with a hash of the bytes, in
// ".demodata-files" in the same folder; a later run replaces a listed file that still holds
// exactly those bytes when its generator now makes different ones (an older run's stand-ins).
// A file anybody changed, and every file it did not write, stays as it is.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/SpriteWriter.h"
#include "tools/soundgen/SoundSynth.h"

namespace demodata {

// The demo's texts by number, each written once: a second entry for a number is refused with a
// std::logic_error that names the number, so two windows' texts cannot silently share one.
class DemoTextTable {
public:
    void Add(int id, std::string text);
    void Add(std::initializer_list<std::pair<int, std::string>> rows);
    std::map<int, std::string> Take() { return std::move(texts_); }

private:
    std::map<int, std::string> texts_;
};

// The English texts by number.
const std::map<int, std::string>& EnglishTexts();
// The French texts by number: the words of the windows' buttons, tabs, headings and labels.
const std::map<int, std::string>& FrenchTexts();
// "translations.json" holding the English texts and the French ones.
std::string TranslationsJson();

// The sprites of set 0 ("V2Data") and set 1 ("V2KWSData").
std::vector<spritewriter::SpriteSpec> SpriteSet(int set);
// The width of the ring every button and tab picture draws round its edge (a rounded frame): a
// caption has the picture's area inside it.
inline constexpr int kButtonBorder = 1;
// The palettes of palette file 0 ("V2ColorI.dpd", the default "Bright1") and 1 ("V2KWSColorI.dpd").
std::vector<spritewriter::PaletteSpec> Palettes(int set);
// The world objects around the start: the torches on the posts of "CliItmPD.bin" and the test
// server's sword, door, monsters and guide. The item types and unit types shown, and the item
// graphics and creature-skin frames they are drawn with (part of set 0).
std::vector<uint16_t> DemoObjectItemTypes();
std::vector<uint16_t> DemoObjectUnitTypes();
// The effect types the test server plays (the level-up, the guide's healings, the arrivals as a
// seraph); their spell frames are part of the sprites below.
std::vector<uint16_t> DemoEffectTypes();
// The missiles of the test server's fights: the blow's arrow (its answer 96) and the spell book's
// dart of fire; their frames are part of the sprites below.
std::vector<uint16_t> DemoMissileTypes();
std::vector<spritewriter::SpriteSpec> DemoObjectSprites();

// A deflated sprite of w x h palette indexes drawn with index 0 transparent (type 1) or whole
// (type 0), and the mask of such a sprite: 0 where it shows, 255 where what lies below shows.
spritewriter::SpriteSpec PackedSprite(const std::string& name, int w, int h, const std::vector<uint8_t>& px,
                                      uint16_t type = 1);
spritewriter::SpriteSpec PackedMask(const std::string& name, int w, int h, const std::vector<uint8_t>& px);

// The minimaps' sprites (part of set 0), the ground id of the generated map at a tile, and a world
// picture file of the generated map: "TMI_Map.dat" (one pixel per tile) or "RT_Map.dat" (two
// across).
std::vector<spritewriter::SpriteSpec> MinimapSprites();
uint16_t DemoGroundAt(int x, int y);
std::vector<uint8_t> WorldPictureFile(bool oneTilePerPixel);

// The ground patterns, "Black Tile" and the weather sprites of the generated map (part of set 0).
std::vector<spritewriter::SpriteSpec> TerrainSprites();
// The generated map of world 0: its six layer files, "Map.ID1", "Map.ID2" and "SmoothTiles.bin".
std::vector<std::string> DemoMapFiles();
bool WriteDemoMap(const std::string& folder);
// The game-master panel's map index, world map images and draw patterns.
std::vector<std::string> GameMasterFiles();
bool WriteGameMasterFiles(const std::string& folder);
// "CliItmPD.bin": the local objects the client places by itself around the generated map's start.
std::vector<uint8_t> LocalObjectsFile();
// Pieces laid in rows as map objects: the map row, the first column and the ids laid from there,
// one per cell; the id a list of rows lays at a cell (0: none).
struct MapObjectRow {
    int y, x;
    std::vector<uint16_t> ids;
};
inline uint16_t ObjectInRows(const std::vector<MapObjectRow>& rows, int x, int y) {
    for (const MapObjectRow& r : rows)
        if (y == r.y && x >= r.x && x < r.x + int(r.ids.size())) return r.ids[size_t(x - r.x)];
    return 0;
}
// Pieces laid one per cell as map objects: the cell and the id; the id laid at a cell (0: none),
// the ids laid, and the names the loaders of those ids ask for (each once, sorted).
struct PlacedPiece {
    int x, y;
    uint16_t id;
};
template <size_t N>
uint16_t PieceAt(const PlacedPiece (&pieces)[N], int x, int y) {
    for (const PlacedPiece& p : pieces)
        if (p.x == x && p.y == y) return p.id;
    return 0;
}
template <size_t N>
std::vector<uint16_t> PieceIds(const PlacedPiece (&pieces)[N]) {
    std::vector<uint16_t> ids;
    for (const PlacedPiece& p : pieces) ids.push_back(p.id);
    return ids;
}
std::vector<std::string> LoaderNamesOf(const std::vector<uint16_t>& ids);
// A run-coded picture of palette indexes, index 0 transparent, drawn `offsetY` below its place.
inline spritewriter::SpriteSpec KeyedPicture(const std::string& name, int w, int h, int16_t offsetY,
                                             std::vector<uint8_t> image) {
    spritewriter::SpriteSpec s;
    s.name = name;
    s.kind = 4;  // run-coded
    s.width = uint16_t(w);
    s.height = uint16_t(h);
    s.offsetY = offsetY;
    s.type = 1;  // colour-keyed
    s.transparentIndex = 0;
    s.image = std::move(image);
    return s;
}

// House walls near the start: the id laid at a map cell (0: none), the first id of each family
// laid (for the graphic lists) and the sprites of those families (part of set 0).
uint16_t HouseWallAt(int x, int y);
std::vector<uint16_t> HouseWallIds();
std::vector<spritewriter::SpriteSpec> HouseWallSprites();
// The dungeon pieces placed on that map (an object-layer id, or 0) and their pictures.
uint16_t DungeonDemoPiece(int x, int y);
std::vector<spritewriter::SpriteSpec> DungeonDemoSprites();
// The open land laid over the map as objects: the id of a cell (0: none), the ids placed and the
// sprites their loaders ask for.
uint16_t OpenLandObject(int x, int y);
std::vector<uint16_t> OpenLandIds();
std::vector<spritewriter::SpriteSpec> OpenLandSprites();
// The open land's pictures, for other pieces of the map: a tree standing on its cell (`size` 0 to
// 1; a dead one bare), a bush, a tuft of grass (with flowers) of `height` pixels, a stone deck.
spritewriter::SpriteSpec OpenLandTree(const std::string& name, bool dead, double size);
spritewriter::SpriteSpec OpenLandBush(const std::string& name);
spritewriter::SpriteSpec OpenLandTuft(const std::string& name, int height, bool flowers);
spritewriter::SpriteSpec OpenLandDeck(const std::string& name, int w, int h);
// A spot south of the start, by the beach, where the character stands behind a castle wall, an oak
// and a decorated fir (an animated decoration): they stand in the rows in front of it.
inline constexpr int kBehindSpotX = 122, kBehindSpotY = 372;
// Outdoor decor south of the road by the start (trees, a rock, ferns, tall grass and wheat, a
// pond), on the river below them (a boat of three by three tiles, a bridge's pieces) and in front
// of the spot above (a fir and an oak): the id laid at a map cell (0: none), the ids laid and the
// sprites their loaders ask for (and the fir's lights).
uint16_t OutdoorDecorAt(int x, int y);
std::vector<uint16_t> OutdoorDecorIds();
std::vector<spritewriter::SpriteSpec> OutdoorDecorSprites();
// The marks drawn over the world's objects: health bars, target frames, tags, smileys and combat
// markers.
std::vector<spritewriter::SpriteSpec> WorldMarkSprites();
// Town walls west of the start (brick, cemetery fence and gate, castle, stucco): the id laid at a
// map cell (0: none), the ids laid and the sprites their loaders ask for.
uint16_t TownWallAt(int x, int y);
std::vector<uint16_t> TownWallIds();
std::vector<spritewriter::SpriteSpec> TownWallSprites();
// Furniture south of the road near the start (lanterns, a carpet, a table, a sign, stairs): the id
// laid at a map cell (0: none), the ids laid and the sprites their loaders ask for.
uint16_t FurnitureAt(int x, int y);
std::vector<uint16_t> FurnitureIds();
std::vector<spritewriter::SpriteSpec> FurnitureSprites();
// The main bar, the active effects window and the party display (part of set 1).
std::vector<spritewriter::SpriteSpec> MainBarFamilySprites();

// The frames of the layered character figure that the character screens show (part of set 0).
std::vector<spritewriter::SpriteSpec> CharacterFigureSprites();

// The list of the files a run wrote, and the hash it keeps of each file's bytes.
inline constexpr const char* kWrittenListFile = ".demodata-files";
uint64_t ContentHash(const std::string& bytes);

struct Result {
    bool ok = true;
    std::vector<std::string> written;   // file names written
    std::vector<std::string> kept;      // file names that existed and were left alone
    std::vector<std::string> replaced;  // file names an earlier run wrote, now written anew
    std::vector<std::string> errors;
};

// Writes what is missing into "<installFolder>/Game Files" (created when missing).
Result WriteDemoData(const std::string& installFolder);

// A set of files written together (a sprite set's index and data file, say): `write` puts them
// into the working folder it is given.
struct FileSet {
    std::vector<std::string> names;
    std::function<bool(const std::string& folder)> write;
};
// What WriteDemoData does with its sets, for any sets: `generator` tells one build of the program
// that makes them from another (WriteDemoData tells its own executable by size, time and file number), none when it
// cannot be told.
Result WriteFileSets(const std::string& installFolder, const std::vector<FileSet>& sets,
                     std::optional<uint64_t> generator);

// The art of the shared prompts, the picture viewer and the help book.
std::vector<spritewriter::SpriteSpec> PromptSprites();
// The help book's 43 pages in English, French and German ("<installFolder>/help/help_NN_xx.bmp",
// 8-bit BMPs), written only where missing.
Result WriteHelpPages(const std::string& installFolder);

// The launcher's rules texts beside the program ("<installFolder>/QYX_EULA_TOS_PRIVACY_EN.txt" and
// the French one): short stand-ins, written only where missing.
Result WriteDemoRules(const std::string& installFolder);

// The game's typeface: the file the client registers from "<install folder>/Fonts" and the family
// its screens ask for. The stand-in is a condensed open typeface from the system's fonts (Debian's
// fonts-dejavu-extra), whose widths suit the screens' layouts.
inline constexpr const char* kTypefaceFile = "qyxbrackwellV2.ttf";
inline constexpr const char* kTypefaceFamily = "QYX BrackwellV2";
inline constexpr const char* kStandInTypeface = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf";

// Where "<installFolder>/Fonts" has no file of the typeface's name (matched without regard to
// case): `sourceFont` under the game's family name. A missing source is an error.
Result WriteDemoTypeface(const std::string& installFolder, const std::string& sourceFont = kStandInTypeface);

// The inventory's item pictures and pick cursor (DemoItemPictures.cpp): the item that carries the
// portrait (the test server hands it out), its icon, the hand's frames (part of set 1) and the
// two picture files.
inline constexpr const char* kPortraitItem = "Faded Portrait";
inline constexpr const char* kPortraitIcon = "64kInvMisc1 4";
std::vector<spritewriter::SpriteSpec> ItemPictureSprites();
std::vector<std::string> ItemPictureFiles();
bool WriteItemPictureFiles(const std::string& folder);
// The texts of the main bar's quit question, the effects window and the party (DemoHudTexts.cpp).
void AddHudTexts(DemoTextTable& texts);

// The inventory's and the item information window's texts (DemoInventoryTexts.cpp).
void AddInventoryTexts(DemoTextTable& texts);
// The grid chests' texts (DemoChests.cpp).
void AddChestTexts(DemoTextTable& texts);
// The list chests' texts (DemoListChests.cpp).
void AddListChestTexts(DemoTextTable& texts);
// The trade, merchant and steal windows' pictures and texts (DemoTrade.cpp).
std::vector<spritewriter::SpriteSpec> TradeFamilySprites();
void AddTradeTexts(DemoTextTable& texts);
// The party and role-play windows' pictures and texts (DemoSocial.cpp).
std::vector<spritewriter::SpriteSpec> SocialSprites();
void AddSocialTexts(DemoTextTable& texts);
// The auction house's and its sell form's pictures and texts (DemoAuction.cpp).
std::vector<spritewriter::SpriteSpec> AuctionSprites();
void AddAuctionTexts(DemoTextTable& texts);
// The statistics and macro windows.
std::vector<spritewriter::SpriteSpec> CharacterWindowSprites();
void AddCharacterWindowTexts(DemoTextTable& texts);
std::vector<spritewriter::SpriteSpec> CraftingQuestSprites();
// The skill list's and the spell book's pictures and texts (DemoSkillsSpells.cpp).
std::vector<spritewriter::SpriteSpec> SkillSpellSprites();
void AddSkillSpellTexts(DemoTextTable& texts);
void AddCraftingQuestTexts(DemoTextTable& texts);
std::vector<spritewriter::SpriteSpec> GuildSprites();
void AddGuildTexts(DemoTextTable& texts);
// The appearance change window and the trainers.
std::vector<spritewriter::SpriteSpec> TrainerWindowSprites();
void AddTrainerWindowTexts(DemoTextTable& texts);
// The arena list, the match and queue windows and the score bar (DemoArena.cpp).
std::vector<spritewriter::SpriteSpec> ArenaSprites();
void AddArenaTexts(DemoTextTable& texts);
// The options and settings windows' texts.
void AddOptionsTexts(DemoTextTable& texts);

// The stand-in sounds (DemoSounds.cpp): every name the client creates a sound under (each once,
// whatever its case), the effect bank holding one synthesised effect per name (16-bit mono at
// kDemoEffectRate, scrambled as on disk), the tunes of the music folder under the names the area
// music asks for (with and without the old-music option), and one tune as an MPEG audio file.
inline constexpr int kDemoEffectRate = 22050;
inline constexpr int kDemoMusicRate = 32000;
inline constexpr int kDemoMusicKbps = 128;
struct DemoTuneFile {
    std::string name;
    soundgen::Tune tune;
};
std::vector<std::string> DemoSoundNames();
std::vector<uint8_t> DemoEffectBank();
std::vector<DemoTuneFile> DemoTuneFiles();
std::vector<uint8_t> DemoTune(soundgen::Tune tune);
// Writes "<installFolder>/Sounds/Fx/fx.vsb" and the tunes into "<installFolder>/Sounds/Music",
// each only where no file of its name exists (matched without regard to case).
Result WriteDemoSounds(const std::string& installFolder);

}  // namespace demodata
