// The house-wall families: what their loaders load into which entries (against the written lists,
// in their "first" to "last" notation), the naming rules between families, and what their ids draw
// at which cells.
#include <gtest/gtest.h>

#include <cctype>
#include <mutex>
#include <string>
#include <vector>

#include "catalogue/WorldGraphicLoaders.h"
#include "core/Global.h"
#include "sprites/CV2Sprite.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "world/Tileset.h"

namespace {

// One name, or a run "first" to "last" whose trailing number (same width) or letter counts up.
struct Item {
    const char* first;
    const char* last = nullptr;
};

std::vector<std::string> Written(std::initializer_list<Item> items) {
    std::vector<std::string> out;
    for (const Item& item : items) {
        const std::string a = item.first;
        if (!item.last) {
            out.push_back(a);
            continue;
        }
        const std::string b = item.last;
        if (std::isalpha(static_cast<unsigned char>(a.back())) && !std::isdigit(static_cast<unsigned char>(a.back()))) {
            for (char c = a.back(); c <= b.back(); ++c) out.push_back(a.substr(0, a.size() - 1) + c);
            continue;
        }
        size_t digits = 0;
        while (digits < a.size() && std::isdigit(static_cast<unsigned char>(a[a.size() - 1 - digits]))) ++digits;
        const std::string stem = a.substr(0, a.size() - digits);
        const int from = std::stoi(a.substr(stem.size())), to = std::stoi(b.substr(stem.size()));
        for (int n = from; n <= to; ++n) {
            std::string number = std::to_string(n);
            while (number.size() < digits) number = "0" + number;
            out.push_back(stem + number);
        }
    }
    return out;
}

// The lists as the load tables write them.
std::vector<std::string> WrittenWindowRow(const std::string& p) {
    const auto n = [&](const char* s) { return p + s; };
    const std::vector<std::string> parts[] = {{n("left0"), n("left3")},
                                              {n("leftbigwindows0"), n("leftbigwindows3")},
                                              {n("leftsmallwindows0"), n("leftsmallwindows3")},
                                              {n("right0"), n("right3")},
                                              {n("Rightbigwindows0"), n("Rightbigwindows3")},
                                              {n("rightsmallwindows0"), n("rightsmallwindows3")},
                                              {n("border0"), n("border3")}};
    std::vector<std::string> out;
    for (const auto& run : parts)
        for (const auto& s : Written({{run[0].c_str(), run[1].c_str()}})) out.push_back(s);
    for (const char* s : {"border0D", "border1D", "border2D", "border3D", "cornerdown", "cornerleft", "cornerright",
                          "cornertop", "T_downleft", "T_downright", "T_topleft", "T_topright", "X"})
        out.push_back(p + s);
    return out;
}

const std::vector<std::string> kGRT = Written({{"GRTleft0", "GRTleft3"},
                                               {"GRTleftbigwindows0", "GRTleftbigwindows3"},
                                               {"GRTleftsmallwindows0", "GRTleftsmallwindows3"},
                                               {"GRTright0", "GRTright3"},
                                               {"GRTRightbigwindows0", "GRTRightbigwindows3"},
                                               {"GRTrightsmallwindows0", "GRTrightsmallwindows3"},
                                               {"GRTborder0", "GRTborder3"},
                                               {"GRTborder0D"},
                                               {"GRTborder1D"},
                                               {"GRTborder2D"},
                                               {"GRTborder3D"},
                                               {"GRTcornerdown"},
                                               {"GRTcornerleft"},
                                               {"GRTcornerright"},
                                               {"GRTcornertop"},
                                               {"GRTT_downleft"},
                                               {"GRTT_downright"},
                                               {"GRTT_topleft"},
                                               {"GRTT_topright"},
                                               {"GRTX"}});
const std::vector<std::string> kBE = Written({{"BEleft0", "BEleft3"},
                                              {"BEleftbigwindows0", "BEleftbigwindows3"},
                                              {"BEleftsmallwindows0", "BEleftsmallwindows3"},
                                              {"BEright0", "BEright3"},
                                              {"BERightbigwindows0", "BERightbigwindows3"},
                                              {"BErightsmallwindows0", "BErightsmallwindows3"},
                                              {"BEborder0", "BEborder3"},
                                              {"BEborder0D"},
                                              {"BEborder1D"},
                                              {"BEborder2D"},
                                              {"BEborder3D"},
                                              {"BEcornerdown"},
                                              {"BEcornerleft"},
                                              {"BEcornerright"},
                                              {"BEcornertop"},
                                              {"BET_downleft"},
                                              {"BET_downright"},
                                              {"BET_topleft"},
                                              {"BET_topright"},
                                              {"BEX"}});
const std::vector<std::string> kDGRT = Written({{"DGRTleft0", "DGRTleft3"},
                                                {"DGRTleftbigwindows0", "DGRTleftbigwindows3"},
                                                {"DGRTleftsmallwindows0", "DGRTleftsmallwindows3"},
                                                {"DGRTright0", "DGRTright3"},
                                                {"DGRTRightbigwindows0", "DGRTRightbigwindows3"},
                                                {"DGRTrightsmallwindows0", "DGRTrightsmallwindows3"},
                                                {"DGRTborder0", "DGRTborder3"},
                                                {"DGRTborder0D"},
                                                {"DGRTborder1D"},
                                                {"DGRTborder2D"},
                                                {"DGRTborder3D"},
                                                {"DGRTcornerdown"},
                                                {"DGRTcornerleft"},
                                                {"DGRTcornerright"},
                                                {"DGRTcornertop"},
                                                {"DGRTT_downleft"},
                                                {"DGRTT_downright"},
                                                {"DGRTT_topleft"},
                                                {"DGRTT_topright"},
                                                {"DGRTX"}});
const std::vector<std::string> kDBLT = Written({{"DBLTleft0", "DBLTleft3"},
                                                {"DBLTleftbigwindows0", "DBLTleftbigwindows3"},
                                                {"DBLTleftsmallwindows0", "DBLTleftsmallwindows3"},
                                                {"DBLTright0", "DBLTright3"},
                                                {"DBLTRightbigwindows0", "DBLTRightbigwindows3"},
                                                {"DBLTrightsmallwindows0", "DBLTrightsmallwindows3"},
                                                {"DBLTborder0", "DBLTborder3"},
                                                {"DBLTborder0D"},
                                                {"DBLTborder1D"},
                                                {"DBLTborder2D"},
                                                {"DBLTborder3D"},
                                                {"DBLTcornerdown"},
                                                {"DBLTcornerleft"},
                                                {"DBLTcornerright"},
                                                {"DBLTcornertop"},
                                                {"DBLTT_downleft"},
                                                {"DBLTT_downright"},
                                                {"DBLTT_topleft"},
                                                {"DBLTT_topright"},
                                                {"DBLTX"},
                                                {"DBL_Patch01", "DBL_Patch09"}});
const std::vector<std::string> kWh = Written({{"wh_left0", "wh_left3"},
                                              {"wh_leftPatch0", "wh_leftPatch3"},
                                              {"wh_windowsLeft"},
                                              {"wh_windowsLeftVO"},
                                              {"wh_windowsLeftVI"},
                                              {"wh_right0", "wh_right3"},
                                              {"wh_rightPatch0", "wh_rightPatch3"},
                                              {"wh_windowsRight"},
                                              {"wh_windowsRightVO"},
                                              {"wh_windowsRightVI"},
                                              {"wh_border0", "wh_border3"},
                                              {"wh_cornerdown"},
                                              {"wh_cornerleft"},
                                              {"wh_cornerright"},
                                              {"wh_cornertop"},
                                              {"whT_downleft"},
                                              {"whT_downright"},
                                              {"whT_topleft"},
                                              {"whT_topright"},
                                              {"whX"}});
const std::vector<std::string> kWhPatches = Written({{"wh_patch10a", "wh_patch10d"},
                                                     {"wh_patch0", "wh_patch4"},
                                                     {"wh_patch11a", "wh_patch11d"},
                                                     {"wh_patch5", "wh_patch9"}});
const std::vector<std::string> kBh = Written({{"bh_left0", "bh_left3"},
                                              {"bh_leftPatch0", "bh_leftPatch3"},
                                              {"bh_windowsLeft"},
                                              {"bh_windowsLeftVO"},
                                              {"bh_windowsLeftVI"},
                                              {"bh_right0", "bh_right3"},
                                              {"bh_rightPatch0", "bh_rightPatch3"},
                                              {"bh_windowsRight"},
                                              {"bh_windowsRightVO"},
                                              {"bh_windowsRightVI"},
                                              {"bh_border0", "bh_border3"},
                                              {"bh_cornerdown"},
                                              {"bh_cornerleft"},
                                              {"bh_cornerright"},
                                              {"bh_cornertop"},
                                              {"bhT_downleft"},
                                              {"bhT_downright"},
                                              {"bhT_topleft"},
                                              {"bhT_topright"},
                                              {"bhX"}});
const std::vector<std::string> kBhPatches = Written({{"bh_patch10a", "bh_patch10d"},
                                                     {"bh_patch0", "bh_patch4"},
                                                     {"bh_patch11a", "bh_patch11d"},
                                                     {"bh_patch5", "bh_patch9"}});
const std::vector<std::string> kWdh = Written({{"wdh_left0", "wdh_left3"},
                                               {"wdh_windowsLeftClosedExtern"},
                                               {"wdh_windowsLeftClosedIntern"},
                                               {"wdh_windowsLeftOpenExtern"},
                                               {"wdh_windowsLeftOpenIntern"},
                                               {"wdh_right0", "wdh_right3"},
                                               {"wdh_windowsrightClosedExtern"},
                                               {"wdh_windowsrightClosedIntern"},
                                               {"wdh_windowsrightOpenExtern"},
                                               {"wdh_windowsrightOpenIntern"},
                                               {"wdh_border0", "wdh_border3"},
                                               {"wdh_cornerdown"},
                                               {"wdh_cornerleft"},
                                               {"wdh_cornerright"},
                                               {"wdh_cornertop"},
                                               {"wdhT_downleft"},
                                               {"wdhT_downright"},
                                               {"wdhT_topleft"},
                                               {"wdhT_topright"},
                                               {"wdhX"},
                                               {"WoodLeftPoto"},
                                               {"WoodRightPoto"}});
const std::vector<std::string> kGg = Written({{"gg_leftO0", "gg_leftO3"},
                                              {"gg_leftI0", "gg_leftI3"},
                                              {"gg_windowsLeftOpenExtern"},
                                              {"gg_windowsLeftOpenIntern"},
                                              {"gg_rightO0", "gg_rightO3"},
                                              {"gg_rightI0", "gg_rightI3"},
                                              {"gg_windowsrightOpenExtern"},
                                              {"gg_windowsrightOpenIntern"},
                                              {"gg_border0", "gg_border7"},
                                              {"gg_cornerdown"},
                                              {"gg_cornerleft"},
                                              {"gg_cornerright"},
                                              {"gg_cornertop"},
                                              {"ggT_downleft"},
                                              {"ggT_downright"},
                                              {"ggT_topleftO"},
                                              {"ggT_topleftI"},
                                              {"ggT_toprightO"},
                                              {"ggT_toprightI"},
                                              {"ggX_0", "ggX_3"},
                                              {"gg_leftPatchBottom"},
                                              {"gg_rightPatchBottom"},
                                              {"gg_EncloDoorLeft"},
                                              {"gg_EncloDoorRight"}});
const std::vector<std::string> kHsw0 = Written({{"hsw0_left0", "hsw0_left3"},
                                                {"hsw0_windowsLeftOpenExtern"},
                                                {"hsw0_windowsLeftOpenExternB"},
                                                {"hsw0_right0", "hsw0_right3"},
                                                {"hsw0_windowsRightOpenExtern"},
                                                {"hsw0_windowsRightOpenExternB"},
                                                {"hsw0_border0", "hsw0_border7"},
                                                {"hsw0_cornerdown"},
                                                {"hsw0_cornerleft"},
                                                {"hsw0_cornerright"},
                                                {"hsw0_cornertop"},
                                                {"hsw0T_downleft"},
                                                {"hsw0T_downright"},
                                                {"hsw0T_topleft"},
                                                {"hsw0T_topright"},
                                                {"hsw0X"}});
const std::vector<std::string> kHsw0Patches = Written({{"hsw0_patch6a", "hsw0_patch6d"},
                                                       {"hsw0_patch0"},
                                                       {"hsw0_patch2"},
                                                       {"hsw0_patch4"},
                                                       {"hsw0_patch7a", "hsw0_patch7d"},
                                                       {"hsw0_patch1"},
                                                       {"hsw0_patch3"},
                                                       {"hsw0_patch5"}});
const std::vector<std::string> kCastle = Written({{"castle_left0", "castle_left3"},
                                                  {"castle_LP0a", "castle_LP0d"},
                                                  {"castle_LP1a", "castle_LP1d"},
                                                  {"castle_LP2a", "castle_LP2d"},
                                                  {"castle_LP3a", "castle_LP3d"},
                                                  {"castle_window0left"},
                                                  {"castle_windows1left"},
                                                  {"castle_right0", "castle_right3"},
                                                  {"castle_RP0a", "castle_RP0d"},
                                                  {"castle_RP1a", "castle_RP1d"},
                                                  {"castle_RP2a", "castle_RP2d"},
                                                  {"castle_RP3a", "castle_RP3d"},
                                                  {"castle_window0right"},
                                                  {"castle_windows1right"},
                                                  {"castle_border0", "castle_border3"},
                                                  {"castle_cornerdown"},
                                                  {"castle_cornerleft"},
                                                  {"castle_cornertop"},
                                                  {"castle_cornerright"},
                                                  {"castleT_downleft"},
                                                  {"castleT_downright"},
                                                  {"castleT_topleft"},
                                                  {"castleT_topright"},
                                                  {"castleX"},
                                                  {"castle_poutre"},
                                                  {"castle_borderPoutre0", "castle_borderPoutre3"},
                                                  {"castle_border0Small"},
                                                  {"castle_border1Small"},
                                                  {"castle_border2Small"},
                                                  {"castle_border3Small"},
                                                  {"castle_SmallLeft"},
                                                  {"castle_SmallRight"},
                                                  {"castle_Patch01", "castle_Patch09"},
                                                  {"castle_SmallPatch01", "castle_SmallPatch09"}});
const std::vector<std::string> kCim01 = Written({{"Cim01_left"},
                                                 {"Cim01_right"},
                                                 {"Cim01_Border0", "Cim01_Border3"},
                                                 {"Cim01_cornerdown"},
                                                 {"Cim01_cornerleft"},
                                                 {"Cim01_cornerright"},
                                                 {"Cim01_cornerTop"},
                                                 {"Cim01T_downleft"},
                                                 {"Cim01T_downright"},
                                                 {"Cim01T_topleft"},
                                                 {"Cim01T_topright"},
                                                 {"Cim01X"},
                                                 {"Cim01_leftEGate01"},
                                                 {"Cim01_leftGate01"},
                                                 {"Cim01_rightEGate01"},
                                                 {"Cim01_rightGate01"}});
const std::vector<std::string> kCWood01 = Written({{"CWood01_Left0"},
                                                   {"CWood01_Left1"},
                                                   {"CWood01_Right0"},
                                                   {"CWood01_Right1"},
                                                   {"CWood01_Border0", "CWood01_Border7"},
                                                   {"CWood01_CornerDown"},
                                                   {"CWood01_CornerLeft"},
                                                   {"CWood01_CornerTop"},
                                                   {"CWood01_CornerRight"},
                                                   {"CWood01_CornerLeftPatch"},
                                                   {"CWood01_CornerTopPatch"},
                                                   {"CWood01_CornerRightPatch"}});
const std::vector<std::string> kGRTFixes = Written({{"GRTcornerdownFix"},
                                                    {"GRTcornerleftFix"},
                                                    {"GRTcornerrightFix"},
                                                    {"GRTcornertopFix"},
                                                    {"GRTT_downleftFix"},
                                                    {"GRTT_downrightFix"},
                                                    {"GRTT_topleftFix"},
                                                    {"GRTT_toprightFix"},
                                                    {"GRTXFix"}});
const std::vector<std::string> kBETFixes = Written({{"BETcornerdownFix"},
                                                    {"BETcornerleftFix"},
                                                    {"BETcornerrightFix"},
                                                    {"BETcornertopFix"},
                                                    {"BETT_downleftFix"},
                                                    {"BETT_downrightFix"},
                                                    {"BETT_topleftFix"},
                                                    {"BETT_toprightFix"},
                                                    {"BETXFix"}});
const std::vector<std::string> kDGRTFixes = Written({{"DGRTcornerdownFix"},
                                                     {"DGRTcornerleftFix"},
                                                     {"DGRTcornerrightFix"},
                                                     {"DGRTcornertopFix"},
                                                     {"DGRTT_downleftFix"},
                                                     {"DGRTT_downrightFix"},
                                                     {"DGRTT_topleftFix"},
                                                     {"DGRTT_toprightFix"},
                                                     {"DGRTXFix"}});
const std::vector<std::string> kSkeletonFloor = Written({{"SkeletonFloor01", "SkeletonFloor07"}});

// Replaces every `from` by `to` in each name.
std::vector<std::string> Renamed(const std::vector<std::string>& names, const std::string& from,
                                 const std::string& to) {
    std::vector<std::string> out;
    for (std::string n : names) {
        for (size_t at = n.find(from); at != std::string::npos; at = n.find(from, at + to.size()))
            n.replace(at, from.size(), to);
        out.push_back(n);
    }
    return out;
}

// A family: its group, the ids of its loader (first runs, each from..to), its written list.
struct FamilyCase {
    const char* what;
    int16_t family;
    std::vector<std::pair<int32_t, int32_t>> ids;
    std::vector<std::string> names;
};

std::vector<FamilyCase> Families() {
    std::vector<FamilyCase> f = {
        {"GRT", kGRTWallFamily, {{5300, 5322}}, kGRT},
        {"BE", kBEWallFamily, {{5323, 5345}}, kBE},
        {"DGRT", kDGRTWallFamily, {{5346, 5368}}, kDGRT},
        {"DBLT", kDBLTWallFamily, {{5369, 5391}, {5775, 5783}}, kDBLT},
        {"wh", kWhWallFamily, {{5392, 5420}}, kWh},
        {"wh patches", kWhPatchFamily, {{5654, 5665}}, kWhPatches},
        {"bh", kBhWallFamily, {{5421, 5449}}, kBh},
        {"bh patches", kBhPatchFamily, {{5666, 5677}}, kBhPatches},
        {"wdh", kWdhWallFamily, {{5450, 5472}, {5773, 5774}}, kWdh},
        {"gg", kGgWallFamily, {{5473, 5506}}, kGg},
        {"castle", kCastleWallFamily, {{5678, 5715}, {5784, 5801}}, kCastle},
        {"Cim01", kCim01WallFamily, {{5716, 5734}}, kCim01},
        {"CWood01", kCWood01WallFamily, {{5735, 5753}}, kCWood01},
        {"CWood02", kCWood02WallFamily, {{5754, 5772}}, Renamed(kCWood01, "CWood01", "CWood02")},
        {"GRT fixes", kGRTCornerFixFamily, {{6000, 6008}}, kGRTFixes},
        {"BET fixes", kBETCornerFixFamily, {{6009, 6017}}, kBETFixes},
        {"DGRT fixes", kDGRTCornerFixFamily, {{6018, 6026}}, kDGRTFixes},
        {"skeleton floor", kSkeletonFloorFamily, {{10022, 10035}}, kSkeletonFloor},
    };
    static const char* const kHsw[] = {"hsw0", "hsw1", "hsw2", "hsw3", "hsw4"};
    for (int d = 0; d < 5; ++d) {
        f.push_back(
            {kHsw[d], int16_t(kHsw0WallFamily + d), {{5507 + 23 * d, 5529 + 23 * d}}, Renamed(kHsw0, "hsw0", kHsw[d])});
        if (d < 4)
            f.push_back({kHsw[d],
                         int16_t(kHsw0PatchFamily + d),
                         {{5622 + 8 * d, 5629 + 8 * d}},
                         Renamed(kHsw0Patches, "hsw0", kHsw[d])});
    }
    return f;
}

std::vector<std::string> HouseWallNames() {
    std::vector<std::string> all;
    for (const FamilyCase& f : Families()) all.insert(all.end(), f.names.begin(), f.names.end());
    return all;
}

// Every load the rows make, in order.
class HouseWallLoadRecorder : public SpriteLoadObserver {
public:
    HouseWallLoadRecorder() { SetSpriteLoadObserver(this); }
    ~HouseWallLoadRecorder() override { SetSpriteLoadObserver(nullptr); }
    void OnLoad(const CV2Sprite* member, const char* name, int variant, int result) override {
        std::lock_guard<std::mutex> l(mutex_);
        loads.push_back({member, name, variant});
        fetched += result != 0;
    }
    struct Load {
        const CV2Sprite* member;
        std::string name;
        int variant;
    };
    std::vector<Load> loads;
    int fetched = 0;

private:
    std::mutex mutex_;
};

class HouseWallDrawRecorder : public GraphicDrawObserver {
public:
    void OnSprite(const CV2Sprite* sprite, int32_t x, int32_t y, uint8_t mirror, const CV2Sprite* mask) override {
        drawn.push_back({sprite, x, y, mirror, mask});
    }
    void OnPlaceholder(int32_t x, int32_t y) override { drawn.push_back({nullptr, x, y, 0, nullptr}); }
    void OnWallSet(int32_t, int32_t x, int32_t y, int32_t) override { drawn.push_back({nullptr, x, y, 0, nullptr}); }
    struct Draw {
        const CV2Sprite* sprite;
        int32_t x, y;
        uint8_t mirror;
        const CV2Sprite* mask;
    };
    std::vector<Draw> drawn;
};

std::vector<std::string> GroupNames(Tileset& tiles, int16_t family) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < GroupSize(tiles, SpriteGroupKind::Family, family); ++i)
        out.push_back(GroupEntry(tiles, SpriteGroupKind::Family, family, i)->GetName());
    return out;
}

class HouseWalls : public ::testing::Test {
protected:
    static void SetUpTestSuite() { names_ = new NamedSprites(HouseWallNames()); }
    static void TearDownTestSuite() {
        delete names_;
        names_ = nullptr;
    }
    HouseWalls() {
        Global::GetInstance().SetViewSize(0, 0);
        RegisterWorldGraphics(tiles_);
        tiles_.SetDrawObserver(&recorder_);
    }
    // Draws id at the cell (CellX, CellY) = (cx, cy): the player stands at 0, 0 and the half view is 0.
    const CV2Sprite* DrawAt(int32_t id, int32_t cx, int32_t cy) {
        tiles_.m_drawCellX = cx;
        tiles_.m_drawCellY = cy;
        recorder_.drawn.clear();
        tiles_.DrawGraphic(12, -5, id, nullptr, nullptr, nullptr);
        EXPECT_EQ(recorder_.drawn.size(), 1u) << id;
        if (recorder_.drawn.empty()) return nullptr;
        const HouseWallDrawRecorder::Draw& d = recorder_.drawn.back();
        EXPECT_EQ(d.x, 12) << id << ": never offset";
        EXPECT_EQ(d.y, -5) << id;
        EXPECT_EQ(d.mirror, 0) << id << ": never mirrored";
        EXPECT_EQ(d.mask, nullptr) << id;
        return d.sprite;
    }
    std::string NameAt(int32_t id, int32_t cx, int32_t cy = 40) {
        const CV2Sprite* s = DrawAt(id, cx, cy);
        return s ? s->GetName() : "<placeholder>";
    }

    static NamedSprites* names_;
    LogCapture log_;
    Tileset tiles_;
    HouseWallDrawRecorder recorder_;
};
NamedSprites* HouseWalls::names_ = nullptr;

TEST_F(HouseWalls, EachFamilysFirstRunFromAnyOfItsIdsFillsItsWholeGroupAndASecondRunChangesNothing) {
    for (const FamilyCase& f : Families()) {
        ASSERT_EQ(GroupSize(tiles_, SpriteGroupKind::Family, f.family), int32_t(f.names.size())) << f.what;
        // The first run from the last id of the last range; the second from the first id.
        const int32_t firstRun = f.ids.back().second, secondRun = f.ids.front().first;
        Tileset tiles;
        RegisterWorldGraphics(tiles);
        HouseWallLoadRecorder loads;
        ASSERT_TRUE(tiles.LoadGraphic(firstRun)) << f.what;
        ASSERT_EQ(loads.loads.size(), f.names.size()) << f.what;
        for (size_t k = 0; k < f.names.size(); ++k) {
            EXPECT_EQ(loads.loads[k].name, f.names[k]) << f.what << " entry " << k;
            EXPECT_EQ(loads.loads[k].member, GroupEntry(tiles, SpriteGroupKind::Family, f.family, int32_t(k)))
                << f.what << " entry " << k << ": entries in ascending order";
            EXPECT_EQ(loads.loads[k].variant, 1);
        }
        EXPECT_EQ(GroupNames(tiles, f.family), f.names) << f.what;
        EXPECT_EQ(loads.fetched, int(f.names.size())) << f.what;
        const LoaderRows* rows = RowsOfLoader(BoundLoaderIndex(firstRun));
        ASSERT_NE(rows, nullptr) << f.what;
        EXPECT_EQ(LoadRowNames(rows->rows, rows->rowCount), f.names) << f.what << ": the names tools make of the rows";
        loads.loads.clear();
        loads.fetched = 0;
        ASSERT_TRUE(tiles.LoadGraphic(secondRun));
        EXPECT_EQ(loads.loads.size(), f.names.size()) << f.what << ": the same loader";
        EXPECT_EQ(loads.fetched, 0) << f.what << ": a second run fetches nothing";
        EXPECT_EQ(GroupNames(tiles, f.family), f.names) << f.what;
        // Every id of the family's ranges is bound to that one loader.
        for (const auto& [from, to] : f.ids)
            for (int32_t id = from; id <= to; ++id)
                EXPECT_EQ(tiles.GetGraphicLoader(id), tiles.GetGraphicLoader(firstRun)) << f.what << " id " << id;
    }
}

TEST_F(HouseWalls, EntriesTheLoadTablesSingleOut) {
    struct Entry {
        int32_t id;  // the id whose first draw loads it
        int16_t family;
        int32_t entry;
        const char* name;
    };
    const Entry entries[] = {
        {5300, kGRTWallFamily, 16, "GRTRightbigwindows0"},
        {5300, kGRTWallFamily, 19, "GRTRightbigwindows3"},
        {5300, kGRTWallFamily, 12, "GRTright0"},
        {5300, kGRTWallFamily, 20, "GRTrightsmallwindows0"},
        {5300, kGRTWallFamily, 28, "GRTborder0D"},
        {5300, kGRTWallFamily, 31, "GRTborder3D"},
        {5323, kBEWallFamily, 16, "BERightbigwindows0"},
        {5346, kDGRTWallFamily, 29, "DGRTborder1D"},
        {5775, kDBLTWallFamily, 0, "DBLTleft0"},
        {5369, kDBLTWallFamily, 49, "DBL_Patch09"},
        {5654, kWhPatchFamily, 0, "wh_patch10a"},
        {5654, kWhPatchFamily, 4, "wh_patch0"},
        {5654, kWhPatchFamily, 9, "wh_patch11a"},
        {5654, kWhPatchFamily, 13, "wh_patch5"},
        {5773, kWdhWallFamily, 29, "WoodLeftPoto"},
        {5473, kGgWallFamily, 27, "gg_border7"},
        {5622, kHsw0PatchFamily, 4, "hsw0_patch0"},
        {5622, kHsw0PatchFamily, 5, "hsw0_patch2"},
        {5622, kHsw0PatchFamily, 11, "hsw0_patch1"},
        {5576, kHsw0WallFamily + 3, 24, "hsw3T_downleft"},
        {5784, kCastleWallFamily, 20, "castle_window0left"},
        {5784, kCastleWallFamily, 21, "castle_windows1left"},
        {5678, kCastleWallFamily, 50, "castle_cornertop"},
        {5678, kCastleWallFamily, 51, "castle_cornerright"},
        {5716, kCim01WallFamily, 9, "Cim01_cornerTop"},
        {5754, kCWood02WallFamily, 14, "CWood02_CornerTop"},
        {6017, kBETCornerFixFamily, 0, "BETcornerdownFix"},
        {6009, kBETCornerFixFamily, 8, "BETXFix"},
        {10035, kSkeletonFloorFamily, 6, "SkeletonFloor07"},
    };
    for (const Entry& e : entries) {
        Tileset tiles;
        RegisterWorldGraphics(tiles);
        ASSERT_TRUE(tiles.LoadGraphic(e.id));
        EXPECT_EQ(GroupEntry(tiles, SpriteGroupKind::Family, e.family, e.entry)->GetName(), e.name) << e.id;
    }
}

TEST_F(HouseWalls, WallLoadersLeaveTheirPatchGroupsEmpty) {
    struct Case {
        int32_t wallId;
        int16_t patches;
    };
    for (const Case& c : {Case{5392, kWhPatchFamily}, Case{5421, kBhPatchFamily}, Case{5507, kHsw0PatchFamily},
                          Case{5599, kHsw0PatchFamily + 3}}) {
        Tileset tiles;
        RegisterWorldGraphics(tiles);
        HouseWallLoadRecorder loads;
        ASSERT_TRUE(tiles.LoadGraphic(c.wallId));
        for (const std::string& name : GroupNames(tiles, c.patches)) EXPECT_EQ(name, "") << c.wallId;
        for (const auto& l : loads.loads)
            EXPECT_EQ(l.name.find("patch"), std::string::npos) << c.wallId << " " << l.name;
    }
}

TEST_F(HouseWalls, IdsJustOutsideTheFamiliesRunNoneOfTheirLoaders) {
    for (int32_t id : {5999, 10036, 6027, 5299}) {
        Tileset tiles;
        RegisterWorldGraphics(tiles);
        HouseWallLoadRecorder loads;
        tiles.LoadGraphic(id);
        for (const auto& l : loads.loads)
            for (const FamilyCase& f : Families())
                for (const std::string& n : f.names) ASSERT_NE(l.name, n) << id;
    }
    EXPECT_EQ(BoundLoaderIndex(5999), -1);
    EXPECT_EQ(BoundLoaderIndex(10036), -1);
    EXPECT_EQ(NameAt(5999, 40), "<placeholder>");
    EXPECT_EQ(NameAt(10036, 40), "<placeholder>");
}

// ---- The naming rules between families ----

TEST_F(HouseWalls, TheWindowRowFamiliesShareOneLayoutOfPrefixAndParts) {
    const std::pair<const char*, const std::vector<std::string>*> families[] = {
        {"GRT", &kGRT}, {"BE", &kBE}, {"DGRT", &kDGRT}, {"DBLT", &kDBLT}};
    for (const auto& [prefix, written] : families) {
        const std::vector<std::string> first41(written->begin(), written->begin() + 41);
        EXPECT_EQ(first41, WrittenWindowRow(prefix)) << prefix;
    }
    ASSERT_TRUE(tiles_.LoadGraphic(5300));
    ASSERT_TRUE(tiles_.LoadGraphic(5323));
    ASSERT_TRUE(tiles_.LoadGraphic(5346));
    ASSERT_TRUE(tiles_.LoadGraphic(5369));
    const std::vector<std::string> grt = GroupNames(tiles_, kGRTWallFamily);
    const std::pair<int16_t, std::string> others[] = {
        {kBEWallFamily, "BE"}, {kDGRTWallFamily, "DGRT"}, {kDBLTWallFamily, "DBLT"}};
    for (const auto& [family, prefix] : others) {
        const std::vector<std::string> names = GroupNames(tiles_, family);
        for (size_t k = 0; k < 41; ++k) EXPECT_EQ(names[k], prefix + grt[k].substr(3)) << prefix << " entry " << k;
    }
}

TEST_F(HouseWalls, HswFamiliesDifferFromFamilyZeroOnlyInTheFourthCharacter) {
    for (int32_t id : {5507, 5530, 5553, 5576, 5599, 5622, 5630, 5638, 5646}) ASSERT_TRUE(tiles_.LoadGraphic(id));
    const std::vector<std::string> wall0 = GroupNames(tiles_, kHsw0WallFamily),
                                   patch0 = GroupNames(tiles_, kHsw0PatchFamily);
    EXPECT_EQ(wall0, kHsw0);
    EXPECT_EQ(patch0, kHsw0Patches);
    for (int d = 1; d <= 4; ++d) {
        std::vector<std::string> expected = wall0;
        for (std::string& n : expected) n[3] = char('0' + d);
        EXPECT_EQ(GroupNames(tiles_, int16_t(kHsw0WallFamily + d)), expected) << d;
        if (d == 4) continue;
        expected = patch0;
        for (std::string& n : expected) n[3] = char('0' + d);
        EXPECT_EQ(GroupNames(tiles_, int16_t(kHsw0PatchFamily + d)), expected) << d;
    }
}

TEST_F(HouseWalls, CornerFixesAreTheClosingWallPiecesWithFix) {
    for (int32_t id : {5300, 5323, 5346, 6000, 6009, 6018}) ASSERT_TRUE(tiles_.LoadGraphic(id));
    const std::vector<std::string> grt = GroupNames(tiles_, kGRTWallFamily), be = GroupNames(tiles_, kBEWallFamily),
                                   dgrt = GroupNames(tiles_, kDGRTWallFamily);
    const std::vector<std::string> grtFix = GroupNames(tiles_, kGRTCornerFixFamily),
                                   beFix = GroupNames(tiles_, kBETCornerFixFamily),
                                   dgrtFix = GroupNames(tiles_, kDGRTCornerFixFamily);
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(grtFix[k], grt[32 + k] + "Fix") << k;
        EXPECT_EQ(dgrtFix[k], dgrt[32 + k] + "Fix") << k;
        // The BE set puts a T after the family's prefix: not the wall piece's name plus "Fix".
        EXPECT_NE(beFix[k], be[32 + k] + "Fix") << k;
        EXPECT_EQ(beFix[k], "BET" + be[32 + k].substr(2) + "Fix") << k;
    }
}

// ---- Draw cases ----

TEST_F(HouseWalls, DrawCasesOfTheWrittenEdgeCells) {
    struct Case {
        int32_t id;
        int32_t cellX;
        const char* name;
    };
    const Case cases[] = {
        {5300, 37, "GRTleft0"},
        {5300, 38, "GRTleft1"},
        {5300, 40, "GRTleft3"},
        {5300, 41, "GRTleft0"},
        {5350, 39, "DGRTRightbigwindows2"},
        {5374, 39, "DBLTrightsmallwindows2"},
        {5313, 39, "GRTborder3D"},
        {5322, 38, "GRTX"},
        {5345, 37, "BEX"},
        {5346, 37, "DGRTleft0"},
        {5392, 40, "wh_left3"},
        {5429, 38, "bh_right1"},
        {5455, 38, "wdh_right1"},
        {5474, 38, "gg_leftI1"},
        {5478, 38, "gg_rightI1"},
        {5396, 38, "wh_leftPatch3"},
        {5404, 38, "wh_rightPatch3"},
        {5420, 38, "whX"},
        {5449, 38, "bhX"},
        {5472, 38, "wdhX"},
        {5499, 38, "ggX_0"},
        {5502, 39, "ggX_3"},
        {5503, 38, "gg_leftPatchBottom"},
        {5506, 38, "gg_EncloDoorRight"},
        {5507, 40, "hsw0_left3"},
        {5533, 39, "hsw1_right2"},
        {5599, 39, "hsw4_left2"},
        {5519, 39, "hsw0_border6"},
        {5529, 37, "hsw0X"},
        {5530, 37, "hsw1_left0"},
        {5598, 37, "hsw3X"},
        {5602, 40, "hsw4_right3"},
        {5602, 41, "hsw4_right0"},
        {5605, 40, "hsw4_border0"},
        {5621, 40, "hsw4X"},
        {5626, 38, "hsw0_patch7b"},
        {5672, 38, "bh_patch11b"},
        {5653, 38, "hsw3_patch5"},
        {5654, 40, "wh_patch10d"},
        {5655, 40, "wh_patch0"},
        {5665, 40, "wh_patch9"},
        {5773, 38, "WoodLeftPoto"},
        {5774, 38, "WoodRightPoto"},
        {5775, 38, "DBL_Patch01"},
        {5783, 38, "DBL_Patch09"},
        {5678, 37, "castle_left0"},
        {5686, 37, "castle_RP0a"},
        {5682, 40, "castle_LP3d"},
        {5685, 40, "castle_right3"},
        {5682, 41, "castle_LP3a"},
        {5685, 41, "castle_right0"},
        {5698, 38, "castle_cornertop"},
        {5699, 38, "castle_cornerright"},
        {5715, 38, "castle_SmallRight"},
        {5784, 38, "castle_Patch01"},
        {5801, 38, "castle_SmallPatch09"},
        {5716, 38, "Cim01_left"},
        {5734, 38, "Cim01_rightGate01"},
        {5735, 38, "CWood01_Left0"},
        {5736, 38, "CWood01_Left1"},
        {5753, 38, "CWood01_CornerRightPatch"},
        {5754, 38, "CWood02_Left0"},
        {5768, 38, "CWood02_CornerTop"},
        {5769, 38, "CWood02_CornerRight"},
        {6009, 38, "BETcornerdownFix"},
        {6017, 38, "BETXFix"},
        {6018, 38, "DGRTcornerdownFix"},
        {6026, 38, "DGRTXFix"},
        // Left of column 37 the non-negative remainder (CellX + 3) mod 4 picks.
        {5300, 36, "GRTleft3"},
        {5300, 0, "GRTleft3"},
        {5300, -1, "GRTleft2"},
        {5300, -200, "GRTleft3"},
        {5626, 34, "hsw0_patch7b"},
        {5682, -3, "castle_LP3a"},
    };
    for (const Case& c : cases)
        for (int32_t cellY : {-7, 40, 3000})
            EXPECT_EQ(NameAt(c.id, c.cellX, cellY), c.name) << c.id << " at " << c.cellX << "," << cellY;
}

TEST_F(HouseWalls, EveryIdDrawsOneLoadedMemberOfItsGroupAtAnyCell) {
    std::vector<int32_t> ids;
    for (int32_t id = 5300; id <= 5801; ++id) ids.push_back(id);
    for (int32_t id = 6000; id <= 6026; ++id) ids.push_back(id);
    for (int32_t id : ids) {
        const GraphicDrawCase* c = tiles_.DrawCases().Find(id);
        ASSERT_NE(c, nullptr) << id;
        ASSERT_EQ(c->steps.size(), 1u) << id;
        const GraphicDrawStep& step = c->steps[0];
        const bool group = step.pick == GraphicDrawStep::Pick::Grid;
        ASSERT_TRUE(group || step.pick == GraphicDrawStep::Pick::Fixed) << id;
        const CV2Sprite* first = step.sprite;
        const CV2Sprite* end = first + (group ? 4 : 1);
        // The column alone picks: the same member whatever the row.
        const CV2Sprite* atRow37 = DrawAt(id, 51, 37);
        for (int32_t k = -200; k <= 3300; k += group ? 1 : 7) {
            const CV2Sprite* atColumn = DrawAt(id, k, 37);
            ASSERT_TRUE(atColumn >= first && atColumn < end) << id << " at column " << k;
            ASSERT_TRUE(atColumn->IsLoaded()) << id << " at column " << k;
            if (k % 5 == 0) {
                ASSERT_EQ(DrawAt(id, k, 3300 - k), atColumn) << id << " at column " << k;
                ASSERT_EQ(DrawAt(id, 51, k), atRow37) << id << " at row " << k;
            }
        }
    }
}

}  // namespace
