// The open land's loaders and draw cases: vegetation, mountains, forests, trees and bushes, river
// cliffs, quays, river-bank walls, cliffs, bridges and river borders, against a recording database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/OpenLandGroups.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "sprites/CV2Sprite.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tools/GeneratedSprites.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

// ---- The names, made from the rules of each family (independently of the loaders' rows) ----

std::string Two(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}
std::string Three(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%03d", n);
    return b;
}
std::vector<std::string> Lettered(const std::string& stem, char from, char to) {
    std::vector<std::string> out;
    for (char c = from; c <= to; ++c) out.push_back(stem + c);
    return out;
}
template <typename T>
void Append(std::vector<T>& to, const std::vector<T>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// One expected load: group (-1: the object pool), entry, name, palette mode.
struct Load {
    int group;
    int32_t entry;
    std::string name;
    int variant = 1;
    bool operator==(const Load&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Load& l) {
    return o << "{" << l.group << ", " << l.entry << ", " << l.name << ", " << l.variant << "}";
}
std::vector<Load> Into(int group, const std::vector<std::string>& names, int variant = 1, int32_t first = 0) {
    std::vector<Load> out;
    for (size_t k = 0; k < names.size(); ++k) out.push_back({group, first + int32_t(k), names[k], variant});
    return out;
}

std::vector<std::string> VegetationNames(int k) {
    static const char* const kGrass[5] = {"Glim", "LowGrass", "HighGrass", "LowDGrass", "HighDGrass"};
    if (k < 5) return Lettered(std::string("Vege_") + kGrass[k] + "-", 'a', 'l');
    if (k < 10) return Lettered("Vege_LFlower" + Two(k - 4) + "-", 'a', 'h');
    if (k < 15) return Lettered("Vege_HFlower" + Two(k - 9) + "-", 'a', 'h');
    std::vector<std::string> cactus;
    for (int n = 0; n < 6; ++n) cactus.push_back("NewCactus" + Three(6 * (k - 15) + n));
    return cactus;
}

std::vector<std::string> MountainNames(int k) {
    static const char* const kStems[6] = {"CenterMid",     "BottomCornerMid", "BottomCorner2Mid",
                                          "LeftCornerMid", "TopCornerMid",    "RightCornerMid"};
    if (k == 0) return {"Montain01Enter01Left"};
    if (k == 1) return {"Montain01Enter01Right"};
    if (k < 8) return Lettered(std::string("Montain01") + kStems[k - 2] + "-", 'a', 'c');
    if (k == 8 || k == 10) return Lettered("Montain01LeftPatch01-", 'a', 'c');
    return Lettered("Montain01LeftPatch02-", 'a', 'b');
}

// A forest group: plants of one base word, numbered from `first`, with their letter counts.
struct Plants {
    const char* base;
    int first;
    std::vector<int> letters;
    const char* inserted = "";
};
std::vector<std::string> ForestNames(const std::vector<Plants>& plants) {
    std::vector<std::string> out;
    for (const Plants& p : plants)
        for (size_t i = 0; i < p.letters.size(); ++i) {
            const int n = p.first + int(i);
            // Forest tree 05 carries an R before its letter.
            const std::string r = std::string(p.base) == "ForestTree" && n == 5 ? "R" : "";
            Append(out, Lettered(p.base + Two(n) + p.inserted + r, 'A', char('A' + p.letters[i] - 1)));
        }
    return out;
}
std::vector<int> Times(int count, int letters) { return std::vector<int>(size_t(count), letters); }

struct ForestFamily {
    int32_t first;
    int group;
    std::vector<std::string> names;
};
std::vector<ForestFamily> Forests() {
    return {
        {7000, kForestTreeGroup, ForestNames({{"ForestTree", 1, Times(16, 3)}})},
        {7050, kForestTreeDeadGroup, ForestNames({{"ForestTree", 1, Times(8, 3), "Dead"}})},
        {7100, kForestTreeSnowGroup, ForestNames({{"ForestTree", 1, Times(8, 3), "Snow"}})},
        {7150, kTreePalmierGroup, ForestNames({{"TreePalmier", 1, {4, 4, 4, 4, 3, 3, 3, 3, 3, 5, 4}}})},
        {7200, kTreePommierGroup,
         ForestNames({{"TreePommier", 1, {3}}, {"TreeDeadT", 1, {4}}, {"ForestToileTree", 1, {3, 3, 3, 3, 2}}})},
        {7250, kTreeSapinGroup, ForestNames({{"TreeSapin", 1, {3, 2, 3, 3, 2, 3, 3}}})},
        {7300, kTreeSapinSnowGroup, ForestNames({{"TreeSapinSnow", 1, {3, 3}}})},
        {7350, kArbusteTreeGroup, ForestNames({{"ArbusteTree", 1, {3, 3, 3, 3, 2}}, {"ArbusteTreeDead", 1, {2, 3}}})},
        {7400, kPlantForestGroup, ForestNames({{"PlantForest", 1, {3, 5, 5, 5, 5}}})},
    };
}

std::vector<std::string> Series(const char* stem) {
    std::vector<std::string> out;
    for (int n = 1; n <= 10; ++n) out.push_back(stem + Two(n));
    return out;
}
std::vector<std::string> WithMask(std::vector<std::string> names) {
    for (auto& n : names) n += "Mask";
    return names;
}

const std::vector<std::string> kRiverCliffPieces = {"LeftCorner",  "Left",      "Bottom",         "Right",
                                                    "RightCorner", "TopRight",  "TopRightCorner", "TopRight45",
                                                    "TopTop",      "TopLeft45", "TopLeftCorner",  "TopLeft"};
std::vector<std::string> RiverCliffs() {
    std::vector<std::string> out;
    for (const auto& p : kRiverCliffPieces) out.push_back("FalaiseRiver" + p);
    return out;
}
const std::vector<std::string> kWalls = {
    "CoinB",  "CoinBDL", "CoinBDR", "CoinL",    "CoinLDB",    "CoinLDT",    "CoinR",    "CoinRDB",    "CoinRDT",
    "CoinT",  "CoinTDL", "CoinTDR", "DR",       "LD",         "NE",         "RD",       "SE",         "Top90B",
    "Top90L", "Top90R",  "Top90T",  "TopCoinB", "TopCoinBDL", "TopCoinBDR", "TopCoinT", "TopCoinTDL", "TopCoinTDR",
    "TopDR1", "TopDR2",  "TopNE",   "TopSE",    "LD2",        "RD2"};
std::vector<std::string> Walls() {
    std::vector<std::string> out;
    for (const auto& w : kWalls) out.push_back("RiverBdrWall_" + w);
    return out;
}
const std::vector<std::string> kFalaise02 = {
    "Falaise02_Bottom",        "Falaise02_BottomUp",        "Falaise02_45Left",         "Falaise02_45LeftUP",
    "Falaise02_45LeftBorder",  "Falaise02_45LeftUPBorder",  "Falaise02_45EndtoUPLeft",  "Falaise02_45UPToLeft",
    "Falaise02_45LeftToUP",    "Falaise02_45LeftUPToEnd",   "Falaise02_45Right",        "Falaise02_45RightUP",
    "Falaise02_45RightBorder", "Falaise02_45RightUPBorder", "Falaise02_45EndtoUPRight", "Falaise02_45UPToRight",
    "Falaise02_45RightToUP",   "Falaise02_45RightUPToEnd",  "Falaise02_Left",           "Falaise02_Right",
    "Falaise02_Top45Left",     "Falaise02_Top45LeftCorner", "Falaise02_Top45Right",     "Falaise02_Top45RightCorner",
    "Falaise02_Top",           "Falaise02_TopEndLeft",      "Falaise02_TopEndRight",    "Falaise02_45LeftDoor",
    "Falaise02_45RightDoor"};
const std::vector<std::string> kRiverBorders = {
    "RiverBorderBottom01",  "RiverBorderBottom02",  "RiverBorder45Left01", "RiverBorder45Left02", "RiverBorder45BL",
    "RiverBorder45Right01", "RiverBorder45Right02", "RiverBorder45BR",     "RiverBorderLeft01",   "RiverBorderLeft02",
    "RiverBorder45TL",      "RiverBorder90TL",      "RiverBorder90BL",     "RiverBorderRight01",  "RiverBorderRight02",
    "RiverBorder45TR",      "RiverBorder90TR",      "RiverBorder90BR",     "RiverBorderTop01",    "RiverBorderTop02",
    "RiverBorderTopSmall01"};

// Every loader of the open land: an id it serves and the loads of one run, in order.
std::map<int32_t, std::vector<Load>> ExpectedLoaders() {
    std::map<int32_t, std::vector<Load>> out;
    for (int k = 0; k < 17; ++k) out[7500 + k] = Into(kVegeGlimGroup + k, VegetationNames(k));
    for (int k = 0; k < 12; ++k) out[8000 + k] = Into(kMontainFirstGroup + k, MountainNames(k));
    for (const ForestFamily& f : Forests()) out[f.first] = Into(f.group, f.names);
    out[10018] = Into(kKWSRoulotteRobeGroup, {"KWS_Etang01"});
    for (int k = 0; k < 4; ++k) out[1291 + k] = Into(kDrakeSkeletonGroup, {"Drake Skeleton" + Two(k + 1)}, 1, k);
    out[4251] = Into(-1, {"BancTempleNoir"}, 1, 244);
    out[4253] = Into(-1, {"MummyBox1", "MummyBox2"}, 1, 245);
    out[4257] = Into(-1, {"SquareTower1", "SquareTower2"}, 1, 247);
    out[4261] = Into(-1,
                     {"StatueModel1_1", "StatueModel1_2", "StatueModel1_3", "StatueModel1_4", "StatueModel2_1",
                      "StatueModel2_2", "StatueModel2_3", "StatueModel2_4", "StatueAcademie", "StatueAcademieI"},
                     1, 249);
    out[8012] = Into(kTHAGroup, {"TH-A"});
    out[8013] = Into(kTHAGroup, {"TH-A"}, 1, 1);
    std::vector<std::string> large = Series("TreeLarge"), dead = Series("DeadBizz");
    Append(large, Series("TreeSmall"));
    for (const char* s : {"DeadBuissonNoF", "DeadTree", "DeadTreeNoF"}) Append(dead, Series(s));
    out[8014] = Into(kTreeLargeGroup, large);
    Append(out[8014], Into(kNBuissonGroup, Series("NBuisson")));
    Append(out[8014], Into(kDeadBizzGroup, dead));
    out[500] = Into(kFalaiseRiverGroup, RiverCliffs());
    Append(out[500], Into(kFalaiseRiverMaskGroup, WithMask(RiverCliffs())));
    out[600] = Into(kQuaiRGroup, {"QuaiR01", "QuaiR02", "QuaiR03", "QuaiR04"});
    Append(out[600], Into(kQuaiLGroup, {"QuaiL01", "QuaiL02", "QuaiL03", "QuaiL04"}));
    Append(out[600], Into(kQuaiGroup, {"Quai_RUp", "Quai_RDn", "Quai_LUp", "Quai_LDn"}));
    out[1001] = Into(kRiverBdrWallGroup, Walls());
    const std::vector<std::string> faces = {"Falaise01L", "Falaise01B", "Falaise01R"};
    out[15001] = Into(kFalaise01Group, faces);
    Append(out[15001], Into(kFalaise01MaskGroup, WithMask(faces)));
    Append(out[15001], Into(kFalaise01HMaskGroup, {"Falaise01LHMask", "Falaise01BHMask", "Falaise01RHMask"}));
    int group = kFalaise01UPMaskGroup;
    for (const char* kind : {"UP", "UPF", "UPL", "UPLF"})
        Append(out[15001],
               Into(group++, {std::string("Falaise01L") + kind + "Mask", std::string("Falaise01R") + kind + "Mask"}));
    out[15028] = Into(kFalaise02Group, kFalaise02);
    out[15057] = Into(kKWSPont01Group, {"KWSPont01", "KWSPont01PiedUp", "KWSPont01PiedDown", "KWSPont01PiedM"});
    const std::pair<int32_t, std::pair<int, const char*>> bridges[] = {{15059, {kLongBridge01Group, "LongBridge01"}},
                                                                       {15061, {kDeadBridgeGroup, "DeadBridge"}},
                                                                       {15065, {kLongBridge02Group, "LongBridge02"}}};
    for (const auto& [id, b] : bridges) {
        const std::string s = b.second;
        out[id] = Into(b.first, {s + "B", s + "T1", s + "T2", s + "T3"});
    }
    out[15063] = Into(kWoodBridgeBGroup, {"WoodBridgeB"});
    out[15067] = Into(kRiverBorderGroup, kRiverBorders);
    Append(out[15067], Into(kRiverBorderGroup2, kRiverBorders, 2));
    Append(out[15067], Into(kRiverBorderMaskGroup,
                            WithMask(std::vector<std::string>(kRiverBorders.begin(), kRiverBorders.begin() + 8))));
    return out;
}

std::vector<std::string> OpenLandNames() {
    std::vector<std::string> names;
    for (const auto& [id, loads] : ExpectedLoaders())
        for (const Load& l : loads)
            if (std::find(names.begin(), names.end(), l.name) == names.end()) names.push_back(l.name);
    return names;
}

// The ids that have a case here, by range.
std::vector<int32_t> OpenLandIds() {
    const std::pair<int32_t, int32_t> ranges[] = {
        {500, 511},   {600, 603},   {610, 613},   {620, 623},     {1001, 1021},  {1024, 1035}, {7000, 7047},
        {7050, 7073}, {7100, 7123}, {7150, 7189}, {7200, 7220},   {7250, 7268},  {7300, 7305}, {7350, 7368},
        {7400, 7422}, {7500, 7516}, {8000, 8083}, {15001, 15014}, {15028, 15108}};
    std::vector<int32_t> ids;
    for (const auto& [a, b] : ranges)
        for (int32_t id = a; id <= b; ++id) ids.push_back(id);
    return ids;
}

// ---- Recorders ----

class Loads : public SpriteLoadObserver {
public:
    Loads() { SetSpriteLoadObserver(this); }
    ~Loads() override { SetSpriteLoadObserver(nullptr); }
    void OnLoad(const CV2Sprite* member, const char* name, int variant, int result) override {
        std::lock_guard<std::mutex> l(mutex_);
        seen.push_back({member, name, variant});
        fetched += result != 0;
        if (throwAt >= 0 && int(seen.size()) == throwAt) throw std::bad_alloc();
    }
    struct Seen {
        const CV2Sprite* member;
        std::string name;
        int variant;
    };
    std::vector<Seen> seen;
    int fetched = 0;
    int throwAt = -1;

private:
    std::mutex mutex_;
};

struct OpenLandDrawn {
    const CV2Sprite* sprite = nullptr;
    int32_t x = 0, y = 0;
    uint8_t mirror = 0;
    const CV2Sprite* mask = nullptr;
    bool placeholder = false;
};
class Draws : public GraphicDrawObserver {
public:
    void OnSprite(const CV2Sprite* s, int32_t x, int32_t y, uint8_t mirror, const CV2Sprite* mask) override {
        drawn.push_back({s, x, y, mirror, mask, false});
    }
    void OnPlaceholder(int32_t x, int32_t y) override { drawn.push_back({nullptr, x, y, 0, nullptr, true}); }
    void OnWallSet(int32_t, int32_t, int32_t, int32_t) override { drawn.push_back({}); }
    std::vector<OpenLandDrawn> drawn;
};

class OpenLand : public ::testing::Test {
protected:
    OpenLand() : names_(OpenLandNames()) {
        Global::GetInstance().SetViewSize(0, 0);
        RegisterWorldGraphics(tiles_);
        tiles_.SetDrawObserver(&draws_);
    }
    CV2Sprite* Member(int group, int32_t entry) {
        return group < 0 ? tiles_.ObjectSprites().At(entry) : OpenLandEntry(tiles_, group, entry);
    }
    // A cell whose variant-table number is `pick`.
    std::pair<int32_t, int32_t> CellOfPick(int pick) {
        for (int32_t cx = 0; cx < 4000; ++cx) {
            tiles_.m_drawCellX = cx;
            tiles_.m_drawCellY = 5;
            if (tiles_.CellVariant() == pick) return {cx, 5};
        }
        ADD_FAILURE() << "no cell of pick " << pick;
        return {0, 0};
    }
    std::vector<OpenLandDrawn> DrawAt(int32_t id, int32_t cx, int32_t cy, uint8_t overlap = 0, int32_t x = 0,
                                      int32_t y = 0) {
        tiles_.m_drawCellX = cx;
        tiles_.m_drawCellY = cy;
        draws_.drawn.clear();
        const RECT clip{0, 0, 64, 64};
        tiles_.DrawGraphic(x, y, id, overlap ? &clip : nullptr, nullptr, nullptr, overlap, 41);
        return draws_.drawn;
    }

    LogCapture log_;
    NamedSprites names_;
    VisualObjectList objects_;
    Tileset tiles_{&objects_};
    Draws draws_;
};

// ---- Loaders ----

TEST_F(OpenLand, EveryLoaderLoadsTheNamesOfItsRulesEntryByEntry) {
    for (const auto& [id, expected] : ExpectedLoaders()) {
        Tileset fresh;
        RegisterWorldGraphics(fresh);
        Loads loads;
        ASSERT_TRUE(fresh.LoadGraphic(id)) << id;
        ASSERT_EQ(loads.seen.size(), expected.size()) << id;
        for (size_t k = 0; k < expected.size(); ++k) {
            const Load& e = expected[k];
            CV2Sprite* member =
                e.group < 0 ? fresh.ObjectSprites().At(e.entry) : OpenLandEntry(fresh, e.group, e.entry);
            ASSERT_NE(member, nullptr) << id << ": " << e;
            EXPECT_EQ(loads.seen[k].member, member) << id << ": " << e;
            EXPECT_EQ(loads.seen[k].name, e.name) << id << " load " << k;
            EXPECT_EQ(loads.seen[k].variant, e.variant) << id << ": " << e;
            EXPECT_EQ(member->GetName(), e.name) << id;
        }
        // Each group is filled completely by its loader.
        for (const Load& e : expected) {
            // The skeletons, "TH-A" and the caravan group are filled entry by entry by several loaders.
            if (e.group < 0 || e.group == kDrakeSkeletonGroup || e.group == kTHAGroup ||
                e.group == kKWSRoulotteRobeGroup)
                continue;
            for (int32_t i = 0; i < OpenLandGroupSize(e.group); ++i)
                EXPECT_TRUE(OpenLandEntry(fresh, e.group, i)->IsLoaded()) << id << " group " << e.group << ":" << i;
        }
    }
}

TEST_F(OpenLand, LoaderEdges) {
    // Forest tree 05 and its dead and snowy copies, entry for entry.
    ASSERT_TRUE(tiles_.LoadGraphic(7047));
    ASSERT_TRUE(tiles_.LoadGraphic(7050));
    ASSERT_TRUE(tiles_.LoadGraphic(7123));
    EXPECT_EQ(Member(kForestTreeGroup, 9)->GetName(), "ForestTree04A");
    EXPECT_EQ(Member(kForestTreeGroup, 12)->GetName(), "ForestTree05RA");
    EXPECT_EQ(Member(kForestTreeDeadGroup, 12)->GetName(), "ForestTree05DeadRA");
    EXPECT_EQ(Member(kForestTreeSnowGroup, 12)->GetName(), "ForestTree05SnowRA");
    for (int32_t k = 0; k < 24; ++k) {
        std::string tree = Member(kForestTreeGroup, k)->GetName();
        std::string dead = Member(kForestTreeDeadGroup, k)->GetName(),
                    snow = Member(kForestTreeSnowGroup, k)->GetName();
        for (std::string* s : {&dead, &snow}) s->erase(12, 4);  // "ForestTreeNN" + "Dead" / "Snow"
        EXPECT_EQ(dead, tree) << k;
        EXPECT_EQ(snow, tree) << k;
    }
    // The cactus keep three digits.
    ASSERT_TRUE(tiles_.LoadGraphic(7516));
    EXPECT_EQ(Member(kNewCactusGroup2, 0)->GetName(), "NewCactus006");
    EXPECT_EQ(Member(kNewCactusGroup2, 5)->GetName(), "NewCactus011");
    EXPECT_FALSE(Member(kNewCactusGroup1, 0)->IsLoaded());

    // Drawing 8008 loads nothing into the group of 8010, which loads the same names on its own.
    DrawAt(8008, 0, 0);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Member(kMontainFirstGroup + 8, i)->IsLoaded());
        EXPECT_FALSE(Member(kMontainFirstGroup + 10, i)->IsLoaded()) << i;
    }
    DrawAt(8010, 0, 0);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Member(kMontainFirstGroup + 10, i)->GetName(), Member(kMontainFirstGroup + 8, i)->GetName());
    EXPECT_EQ(OpenLandGroupSize(kMontainFirstGroup + 9), 2);
    EXPECT_EQ(OpenLandGroupSize(kMontainFirstGroup + 11), 2);

    // The river borders: the same 21 names in both modes; the masks shared.
    ASSERT_TRUE(tiles_.LoadGraphic(15100));
    for (int32_t k = 0; k < 21; ++k) {
        EXPECT_EQ(Member(kRiverBorderGroup, k)->GetName(), kRiverBorders[size_t(k)]);
        EXPECT_EQ(Member(kRiverBorderGroup2, k)->GetName(), kRiverBorders[size_t(k)]);
        EXPECT_NE(Member(kRiverBorderGroup, k), Member(kRiverBorderGroup2, k));
    }

    // The pond fills entry 0 of the caravan-and-robe group only.
    ASSERT_TRUE(tiles_.LoadGraphic(10019));
    EXPECT_EQ(Member(kKWSRoulotteRobeGroup, 0)->GetName(), "KWS_Etang01");
    EXPECT_FALSE(Member(kKWSRoulotteRobeGroup, 1)->IsLoaded());
    EXPECT_FALSE(Member(kKWSRoulotteRobeGroup, 2)->IsLoaded());
}

TEST_F(OpenLand, IdsBetweenTheRangesRunNothing) {
    Loads loads;
    for (int32_t id : {1022, 1023, 512, 604, 7048, 7124, 7423, 7517, 8084, 15015, 15027, 15109}) {
        EXPECT_EQ(tiles_.GetGraphicLoader(id), nullptr) << id;
        EXPECT_FALSE(tiles_.LoadGraphic(id)) << id;
        EXPECT_EQ(tiles_.DrawCases().Find(id), nullptr) << id;
        const auto d = DrawAt(id, 3, 3);
        ASSERT_EQ(d.size(), 1u) << id;
        EXPECT_TRUE(d[0].placeholder) << id;
    }
    EXPECT_TRUE(loads.seen.empty());
}

TEST_F(OpenLand, ALoaderThatThrowsKeepsItsEarlierEntriesAndItsFlagClear) {
    {
        Loads loads;
        loads.throwAt = 5;  // the fifth load fails after filling its entry
        EXPECT_FALSE(tiles_.LoadGraphic(8014));
    }
    EXPECT_FALSE(tiles_.IsGraphicLoaded(8014));
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(Member(kTreeLargeGroup, i)->IsLoaded(), i < 5) << i;
    EXPECT_FALSE(Member(kDeadBizzGroup, 39)->IsLoaded());
    Loads again;
    const auto d = DrawAt(8014, 0, 0);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].sprite, Member(kTreeLargeGroup, 0));
    EXPECT_TRUE(tiles_.IsGraphicLoaded(8014));
    EXPECT_EQ(again.seen.size(), 70u) << "the next draw runs the whole loader again";
    EXPECT_EQ(again.fetched, 65) << "the five loaded entries are not fetched again";
    EXPECT_TRUE(Member(kDeadBizzGroup, 39)->IsLoaded());
}

// ---- Draw cases ----

struct DrawRow {
    int32_t id;
    int pick;  // the cell's variant number; 0: any cell
    const char* name;
    int group;
    int32_t entry;
    uint8_t mirror;
    const char* mask;  // null: none
};

TEST_F(OpenLand, DrawCasesGiveNameMemberMirrorAndMask) {
    const DrawRow rows[] = {
        {7500, 1, "Vege_Glim-a", kVegeGlimGroup, 0, 0, nullptr},
        {7500, 11, "Vege_Glim-k", kVegeGlimGroup, 10, 0, nullptr},
        {7504, 11, "Vege_HighDGrass-k", kVegeHighDGrassGroup, 10, 0, nullptr},
        {7502, 8, "Vege_HighGrass-h", kVegeHighGrassGroup, 7, 0, nullptr},
        {7505, 1, "Vege_LFlower01-a", kVegeLFlowerGroup1, 0, 0, nullptr},
        {7506, 8, "Vege_LFlower02-h", kVegeLFlowerGroup1 + 1, 7, 0, nullptr},
        {7510, 11, "Vege_HFlower01-h", kVegeHFlowerGroup1, 7, 0, nullptr},
        {7515, 1, "NewCactus000", kNewCactusGroup1, 0, 0, nullptr},
        {7515, 6, "NewCactus005", kNewCactusGroup1, 5, 0, nullptr},
        {7516, 5, "NewCactus010", kNewCactusGroup2, 4, 0, nullptr},
        {7516, 6, "NewCactus011", kNewCactusGroup2, 5, 0, nullptr},
        {7516, 11, "NewCactus011", kNewCactusGroup2, 5, 0, nullptr},
        {8000, 0, "Montain01Enter01Left", kMontainFirstGroup, 0, 0, nullptr},
        {8002, 1, "Montain01CenterMid-b", kMontainFirstGroup + 2, 1, 0, nullptr},
        {8006, 1, "Montain01TopCornerMid-b", kMontainFirstGroup + 6, 1, 0, nullptr},
        {8007, 2, "Montain01RightCornerMid-c", kMontainFirstGroup + 7, 2, 0, nullptr},
        {8008, 11, "Montain01LeftPatch01-c", kMontainFirstGroup + 8, 2, 0, nullptr},
        {8010, 2, "Montain01LeftPatch01-c", kMontainFirstGroup + 10, 2, 0, nullptr},
        {8009, 0, "Montain01LeftPatch02-b", kMontainFirstGroup + 9, 1, 0, nullptr},
        {8011, 0, "Montain01LeftPatch02-b", kMontainFirstGroup + 11, 1, 0, nullptr},
        {7011, 0, "ForestTree04C", kForestTreeGroup, 11, 0, nullptr},
        {7015, 0, "ForestTree06A", kForestTreeGroup, 15, 0, nullptr},
        {7061, 0, "ForestTree04DeadC", kForestTreeDeadGroup, 11, 0, nullptr},
        {7112, 0, "ForestTree05SnowRA", kForestTreeSnowGroup, 12, 0, nullptr},
        {7185, 0, "TreePalmier10E", kTreePalmierGroup, 35, 0, nullptr},
        {7207, 0, "ForestToileTree01A", kTreePommierGroup, 7, 0, nullptr},
        {7255, 0, "TreeSapin03A", kTreeSapinGroup, 5, 0, nullptr},
        {7364, 0, "ArbusteTreeDead01A", kArbusteTreeGroup, 14, 0, nullptr},
        {7422, 0, "PlantForest05E", kPlantForestGroup, 22, 0, nullptr},
        {8023, 0, "TreeLarge10", kTreeLargeGroup, 9, 0, nullptr},
        {8024, 0, "TreeSmall01", kTreeLargeGroup, 10, 0, nullptr},
        {8043, 0, "NBuisson10", kNBuissonGroup, 9, 0, nullptr},
        {8054, 0, "DeadBuissonNoF01", kDeadBizzGroup, 10, 0, nullptr},
        {8083, 0, "DeadTreeNoF10", kDeadBizzGroup, 39, 0, nullptr},
        {507, 0, "FalaiseRiverTopRight45", kFalaiseRiverGroup, 7, 0, "FalaiseRiverTopRight45Mask"},
        {511, 0, "FalaiseRiverTopLeft", kFalaiseRiverGroup, 11, 0, "FalaiseRiverTopLeftMask"},
        {603, 0, "QuaiR04", kQuaiRGroup, 3, 0, nullptr},
        {610, 0, "QuaiL01", kQuaiLGroup, 0, 0, nullptr},
        {623, 0, "Quai_LDn", kQuaiGroup, 3, 0, nullptr},
        {1021, 0, "RiverBdrWall_Top90T", kRiverBdrWallGroup, 20, 0, nullptr},
        {1024, 0, "RiverBdrWall_TopCoinB", kRiverBdrWallGroup, 21, 0, nullptr},
        {1035, 0, "RiverBdrWall_RD2", kRiverBdrWallGroup, 32, 0, nullptr},
        {15004, 0, "Falaise01L", kFalaise01Group, 0, 0, "Falaise01LHMask"},
        {15005, 0, "Falaise01B", kFalaise01Group, 1, 0, "Falaise01BHMask"},
        {15014, 0, "Falaise01R", kFalaise01Group, 2, 0, "Falaise01RUPLFMask"},
        {15030, 0, "Falaise02_Bottom", kFalaise02Group, 0, 0, nullptr},
        {15049, 0, "Falaise02_Right", kFalaise02Group, 19, 0, nullptr},
        {15056, 0, "Falaise02_TopEndRight", kFalaise02Group, 26, 0, nullptr},
        {15057, 0, "KWSPont01", kKWSPont01Group, 0, 0, nullptr},
        {15058, 0, "KWSPont01", kKWSPont01Group, 0, 1, nullptr},
        {15064, 0, "WoodBridgeB", kWoodBridgeBGroup, 0, 1, nullptr},
        {15065, 0, "LongBridge02B", kLongBridge02Group, 0, 0, nullptr},
        {15067, 0, "RiverBorderBottom01", kRiverBorderGroup, 0, 0, "RiverBorderBottom01Mask"},
        {15088, 0, "RiverBorderBottom01", kRiverBorderGroup2, 0, 0, "RiverBorderBottom01Mask"},
        {15074, 0, "RiverBorder45BR", kRiverBorderGroup, 7, 0, "RiverBorder45BRMask"},
        {15075, 0, "RiverBorderLeft01", kRiverBorderGroup, 8, 0, nullptr},
        {15108, 0, "RiverBorderTopSmall01", kRiverBorderGroup2, 20, 0, nullptr},
    };
    for (const DrawRow& r : rows) {
        const auto [cx, cy] = r.pick ? CellOfPick(r.pick) : std::pair<int32_t, int32_t>{17, -3};
        const auto d = DrawAt(r.id, cx, cy, 0, 100, 50);
        ASSERT_EQ(d.size(), 1u) << r.id << " nothing else drawn";
        EXPECT_EQ(d[0].sprite, Member(r.group, r.entry)) << r.id << " pick " << r.pick;
        ASSERT_NE(d[0].sprite, nullptr) << r.id;
        EXPECT_EQ(d[0].sprite->GetName(), r.name) << r.id << " pick " << r.pick;
        EXPECT_EQ(d[0].x, 100) << r.id;
        EXPECT_EQ(d[0].y, 50) << r.id;
        EXPECT_EQ(d[0].mirror, r.mirror) << r.id;
        EXPECT_EQ(d[0].mask ? d[0].mask->GetName() : std::string("-"), r.mask ? r.mask : "-") << r.id;
        // Overlap mode changes none of these.
        const auto o = DrawAt(r.id, cx, cy, 1, 100, 50);
        ASSERT_EQ(o.size(), 1u) << r.id;
        EXPECT_EQ(o[0].sprite, d[0].sprite) << r.id;
    }
}

TEST_F(OpenLand, PickedIdsFollowTheirPickOnEveryCellAndNeverShowTheUnusedDrawings) {
    // 8010 draws as 8008, from its own group; no "-l" and no "-a" drawing appears.
    for (int pick = 1; pick <= 11; ++pick) {
        const auto [cx, cy] = CellOfPick(pick);
        const std::string a = DrawAt(8008, cx, cy)[0].sprite->GetName();
        const auto b = DrawAt(8010, cx, cy)[0];
        EXPECT_EQ(b.sprite->GetName(), a) << pick;
        EXPECT_EQ(b.sprite, Member(kMontainFirstGroup + 10, pick == 1 ? 1 : 2)) << pick;
        for (int32_t id : {7500, 7501, 7502, 7503, 7504, 8002, 8003, 8004, 8005, 8006, 8007, 8008, 8010}) {
            const std::string n = DrawAt(id, cx, cy)[0].sprite->GetName();
            EXPECT_NE(n.back(), 'l') << id << " " << n;
            if (id >= 8000) {
                EXPECT_NE(n.substr(n.size() - 2), "-a") << id << " " << n;
            }
        }
    }
    for (int32_t cx = -50; cx < 50; ++cx) {
        const auto cell = DrawAt(8010, cx, 2 * cx)[0].sprite->GetName();
        EXPECT_EQ(DrawAt(8008, cx, 2 * cx)[0].sprite->GetName(), cell) << cx;
    }
}

TEST_F(OpenLand, CliffDoorsAreMaskedOnlyOnceTheFirstCliffLoaderRan) {
    for (int32_t id : {15028, 15029}) {
        const auto before = DrawAt(id, 0, 0);
        ASSERT_EQ(before.size(), 1u);
        EXPECT_EQ(before[0].sprite->GetName(), id == 15028 ? "Falaise02_45LeftDoor" : "Falaise02_45RightDoor");
        EXPECT_EQ(before[0].mask, nullptr) << id << ": drawn unmasked";
    }
    EXPECT_FALSE(Member(kFalaise01UPLFMaskGroup, 1)->IsLoaded()) << "the doors' loader does not load the mask";
    DrawAt(15013, 0, 0);
    for (int32_t id : {15028, 15029}) {
        const auto after = DrawAt(id, 0, 0);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].mask, Member(kFalaise01UPLFMaskGroup, 1)) << id;
        EXPECT_EQ(after[0].mask->GetName(), "Falaise01RUPLFMask");
    }
}

TEST_F(OpenLand, THAPiecesFollowTheAnimatedDecorHook) {
    CharacterOptions& options = CharacterOptions::Instance();
    const bool before = options.GetAnimatedDecors();
    struct Case {
        int32_t id;
        bool animated;
        uint8_t overlap;
        bool draws;
        int32_t recorded;  // 0: none
    };
    const Case cases[] = {
        {8012, false, 0, true, 0}, {8012, false, 1, true, 0}, {8012, true, 0, false, 0}, {8012, true, 1, false, 2301},
        {8013, false, 0, true, 0}, {8013, false, 1, true, 0}, {8013, true, 0, false, 0}, {8013, true, 1, false, 2309},
    };
    for (const Case& c : cases) {
        VisualObjectList objects;
        Tileset tiles(&objects);
        RegisterWorldGraphics(tiles);
        tiles.SetDrawObserver(&draws_);
        draws_.drawn.clear();
        options.SetAnimatedDecors(c.animated ? 1 : 0);
        const RECT clip{1, 2, 3, 4};
        tiles.DrawGraphic(0x12345, -2, c.id, c.overlap ? &clip : nullptr, nullptr, nullptr, c.overlap, 41);
        ASSERT_EQ(draws_.drawn.size(), c.draws ? 1u : 0u) << c.id << " " << c.animated << c.overlap;
        if (c.draws) {
            EXPECT_EQ(draws_.drawn[0].sprite, OpenLandEntry(tiles, kTHAGroup, c.id - 8012));
            EXPECT_EQ(draws_.drawn[0].sprite->GetName(), "TH-A");
        }
        const OverlapAnimation* record = objects.FindOverlap(41);
        if (!c.recorded) {
            EXPECT_EQ(record, nullptr) << c.id;
            continue;
        }
        ASSERT_NE(record, nullptr) << c.id;
        EXPECT_EQ(record->baseId, c.recorded);
        EXPECT_EQ(record->x, int16_t(0x2345)) << "the low 16 bits";
        EXPECT_EQ(record->y, -2);
        EXPECT_TRUE(OpenLandEntry(tiles, kTHAGroup, c.id - 8012)->IsLoaded()) << "loaded either way";
    }
    options.SetAnimatedDecors(before ? 1 : 0);
}

// Every member a case can draw, over all picks (masks included).
std::vector<const CV2Sprite*> Drawable(const GraphicDrawCase& c) {
    std::vector<const CV2Sprite*> out;
    for (const GraphicDrawStep& s : c.steps) {
        if (s.pick == GraphicDrawStep::Pick::Variant)
            for (int p = 1; p <= 11; ++p) out.push_back(s.sprite + std::clamp(p - 1 + s.a, 0, int(s.columns) - 1));
        else
            out.push_back(s.sprite);
        if (s.mask) out.push_back(s.mask);
    }
    return out;
}

TEST_F(OpenLand, EachIdsOwnLoaderLoadsEverythingItsCaseCanDraw) {
    std::map<int, std::vector<int32_t>> idsOfLoader;
    for (int32_t id : OpenLandIds()) idsOfLoader[BoundLoaderIndex(id)].push_back(id);
    for (const auto& [loader, ids] : idsOfLoader) {
        ASSERT_GE(loader, 0) << ids.front();
        Tileset fresh;
        RegisterWorldGraphics(fresh);
        ASSERT_TRUE(fresh.LoadGraphic(ids.front()));
        for (int32_t id : ids) {
            const GraphicDrawCase* c = fresh.DrawCases().Find(id);
            ASSERT_NE(c, nullptr) << id;
            for (const CV2Sprite* s : Drawable(*c)) {
                if ((id == 15028 || id == 15029) && s == OpenLandEntry(fresh, kFalaise01UPLFMaskGroup, 1)) continue;
                EXPECT_TRUE(s->IsLoaded()) << id;
            }
        }
    }
}

// The group of the open land that holds a sprite (-1: none).
int GroupOf(Tileset& tiles, const CV2Sprite* s) {
    for (int g = 0; g < kOpenLandGroupCount; ++g) {
        SpriteArray& a = tiles.GraphicFamily(OpenLandFamily(g));
        if (a.count > 0 && s >= &a.sprites[0] && s < &a.sprites[0] + a.count) return g;
    }
    return -1;
}

TEST_F(OpenLand, NoCellReadsAMemberOutsideTheIdsGroup) {
    CharacterOptions& options = CharacterOptions::Instance();
    const bool animated = options.GetAnimatedDecors();
    options.SetAnimatedDecors(0);
    for (int32_t id : OpenLandIds()) {
        const GraphicDrawCase* c = tiles_.DrawCases().Find(id);
        ASSERT_NE(c, nullptr) << id;
        const int group = GroupOf(tiles_, c->steps.at(0).sprite);
        ASSERT_GE(group, 0) << id;
        const bool picked = c->steps[0].pick != GraphicDrawStep::Pick::Fixed;
        for (int32_t k = -200; k <= 3300; k += picked ? 1 : 350)
            for (const auto& [cx, cy] : {std::pair{k, 37}, std::pair{51, k}}) {
                const auto d = DrawAt(id, cx, cy);
                ASSERT_EQ(d.size(), 1u) << id;
                ASSERT_EQ(GroupOf(tiles_, d[0].sprite), group) << id << " at " << cx << "," << cy;
            }
    }
    options.SetAnimatedDecors(animated ? 1 : 0);
}

// ---- Pixels ----

TEST(OpenLandPixels, AMaskedCliffPieceBlendsThroughItsMask) {
    constexpr int W = 8, H = 4, TW = 16, TH = 10, PX = 4, PY = 3;
    constexpr uint16_t kBackground = 0xF81F;
    spritewriter::SpriteSpec piece;
    piece.name = "FalaiseRiverLeft";
    piece.kind = 1;
    piece.type = 9;  // blended by its mask's opacity
    piece.width = W;
    piece.height = H;
    piece.transparentIndex = 255;
    for (int i = 0; i < W * H; ++i) piece.image.push_back(uint8_t(40 + i));
    spritewriter::SpriteSpec mask = piece;
    mask.name = "FalaiseRiverLeftMask";
    mask.kind = 2;
    mask.type = 10;  // a mask: its 8-bit image is kept
    mask.image.clear();
    for (int i = 0; i < W * H; ++i) mask.image.push_back(i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : 128);
    spritewriter::GeneratedSpriteDatabase data({spritewriter::VariedPalette("Bright1")}, {piece, mask});
    Global::GetInstance().SetViewSize(0, 0);
    Tileset tiles;
    RegisterWorldGraphics(tiles);

    auto fill = [&](DDrawSurface* s) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        for (int y = 0; y < TH; ++y)
            for (int x = 0; x < TW; ++x) static_cast<uint16_t*>(d.lpSurface)[y * (d.lPitch / 2) + x] = kBackground;
        s->Unlock(nullptr);
    };
    auto pixels = [&](DDrawSurface* s) {
        std::vector<uint16_t> out;
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        for (int y = 0; y < TH; ++y)
            for (int x = 0; x < TW; ++x) out.push_back(static_cast<uint16_t*>(d.lpSurface)[y * (d.lPitch / 2) + x]);
        s->Unlock(nullptr);
        return out;
    };
    DDrawSurface* viaId = data.CreateTarget(TW, TH);
    DDrawSurface* plain = data.CreateTarget(TW, TH);
    fill(viaId);
    fill(plain);
    const RECT clip{0, 0, TW, TH};
    tiles.DrawGraphic(PX, PY, 501, &clip, nullptr, viaId);
    CV2Sprite& face = *OpenLandEntry(tiles, kFalaiseRiverGroup, 1);
    ASSERT_EQ(face.GetName(), "FalaiseRiverLeft");
    face.Draw(PX, PY, &clip, nullptr, plain, 0, 0, nullptr);
    const std::vector<uint16_t> masked = pixels(viaId), unmasked = pixels(plain);
    int kept = 0, shown = 0, blended = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t at = size_t((PY + y) * TW + PX + x);
            const int m = mask.image[size_t(y * W + x)];
            if (unmasked[at] == kBackground) continue;  // a pixel of the piece's key colour
            if (m == 0) {
                EXPECT_EQ(masked[at], kBackground) << x << "," << y << ": the background shows through";
                ++kept;
            } else if (m == 255) {
                EXPECT_NE(masked[at], kBackground) << x << "," << y << ": the piece covers";
                ++shown;
            } else {
                EXPECT_NE(masked[at], unmasked[at]) << x << "," << y;
                EXPECT_NE(masked[at], kBackground) << x << "," << y;
                ++blended;
            }
        }
    EXPECT_GT(kept, 0);
    EXPECT_GT(shown, 0);
    EXPECT_GT(blended, 0);
    // Outside the piece the target is untouched.
    EXPECT_EQ(masked[0], kBackground);
    viaId->Release();
    plain->Release();
}

}  // namespace
