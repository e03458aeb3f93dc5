// The catalogue's table steps, run once through the program's wiring into the program's icon and
// sound registries, on a generated sprite database (every name the tables give, a few palettes)
// and a generated effect bank: the item and static-unit graphics, the animation sequences and
// member sprites, the icon registries, the item and door sounds and the item classes. The frame
// and bar arithmetic of the draw pass is checked without data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SoundEngine/CreatureSounds.h"
#include "SoundEngine/FxBank.h"
#include "SoundEngine/SoundManager.h"
#include "SoundEngine/SoundObject.h"
#include "SoundEngine/SoundServices.h"
#include "app/wiring/Wiring.h"
#include "catalogue/CatalogueSteps.h"
#include "catalogue/CatalogueTables.h"
#include "core/LoadingThreads.h"
#include "sprites/CV2Sprite.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tools/soundgen/SoundFiles.h"
#include "ui/GameIcons.h"
#include "world/InteractionKind.h"
#include "world/VisualObjectList.h"

namespace {

// The names of the sound bank, in bank order.
const std::vector<std::string> kBankNames = {"Generic Pickup Item",
                                             "Cloth",
                                             "PLateMail",
                                             "Swords",
                                             "Wooden Weapons",
                                             "Axes",
                                             "Potions",
                                             "Chain weapons",
                                             "Gold sound",
                                             "Scalemail",
                                             "Chainmail",
                                             "Open Wooden Door",
                                             "Close Wooden Door",
                                             "Generic Drop Item",
                                             "General error sound"};
int BankIndex(const std::string& name) {
    for (size_t i = 0; i < kBankNames.size(); ++i)
        if (kBankNames[i] == name) return static_cast<int>(i);
    return -1;
}

// Palettes that the variants of a few names choose: a name ending in the variant's digits whose
// rest is a prefix of the sprite name.
const std::vector<std::string> kPalettes = {"KWS_Arbre",         "KWS_Arbre2",        "64kInvSeraph2", "64kInvSeraph3",
                                            "64kInvWhiteRobe10", "64kInvWhiteRobe12", "PlateArmor",    "PlateArmor5"};

std::vector<std::string> EveryName() {
    std::set<std::string> names{GameIcons::kDefaultIcon, kDefaultInventoryIcon};
    for (const CatalogueEntry& r : catalogue_tables::ItemGraphics()) names.insert(r.spriteName);
    for (const CatalogueEntry& r : catalogue_tables::StaticUnitGraphics()) names.insert(r.spriteName);
    for (const IconEntry& r : catalogue_tables::ItemIcons()) names.insert(r.spriteName);
    for (const InventoryIconEntry& r : catalogue_tables::InventoryIcons()) names.insert(r.spriteName);
    for (auto rows : {catalogue_tables::TrainerSkillIcons(), catalogue_tables::SkillIcons(),
                      catalogue_tables::NamedSpellIcons(), catalogue_tables::ProfessionIcons()})
        for (const NumberedIcon& r : rows) names.insert(r.spriteName);
    // The sequence frames and member sprites that the tests look at.
    for (const char* n : {"Fountaine20000",
                          "Fountaine20020",
                          "MoulinD-0002",
                          "SapinNoelLight-0",
                          "SapinNoelLight-1",
                          "TH-a",
                          "TH-h",
                          "PodCerberusAnim-z",
                          "PodCerberusAnim-2a",
                          "PodCerberusAnim-2g",
                          "TAnimGrass01-q",
                          "TAnimGrass03-a",
                          "FlagR09",
                          "KWS_FireCamp00",
                          "BolFlame015",
                          "life01Display0000",
                          "Lifedisplay020049Mask",
                          "Lifedisplay",
                          "life01DisplayMask",
                          "KWS_TAGGMHIDE",
                          "KWS_TAG01",
                          "Smile3_001",
                          "Smile3_136",
                          "CombatMode400",
                          "CombatMode00",
                          "64kMiscIcon_0001",
                          "64kMiscIcon_1196"})
        names.insert(n);
    return {names.begin(), names.end()};
}

// The effect bank and a sound manager whose audio "started" (no threads).
class GeneratedSounds {
public:
    GeneratedSounds() {
        char pattern[] = "/tmp/morvane-catalogue-sounds-XXXXXX";
        folder_ = mkdtemp(pattern);
        SoundServices s;
        const std::string folder = folder_;
        s.soundFxPath = [folder](const std::string& name) { return folder + "/" + name; };
        s.startAudio = [] { return true; };
        SetSoundServices(s);
        std::vector<soundgen::FxEntry> entries;
        for (const std::string& n : kBankNames) {
            soundgen::FxEntry e;
            e.name = n;
            e.data.assign(32, static_cast<uint8_t>(entries.size()));
            entries.push_back(e);
        }
        soundgen::WriteBytes(folder + "/" + FxBank::kFileName, soundgen::Scramble(soundgen::BuildFxBank(entries)));
        FxBank::Instance().Reset();
        FxBank::Instance().SetPath("");
        std::string error;
        EXPECT_TRUE(manager_.Create(nullptr, 44100, 16, 2, &error, false)) << error;
    }
    ~GeneratedSounds() { std::filesystem::remove_all(folder_); }

private:
    std::string folder_;
    SoundManager manager_;
};

// One catalogue set-up through the program's wiring, shared by the tests of this file.
class CatalogueTables : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        sprites_ = new NamedSprites(EveryName(), kPalettes);
        sounds_ = new GeneratedSounds;
        list_ = new VisualObjectList;
        CatalogueWorkerPlan plan;
        plan.hardwareThreads = 8;
        SetCatalogueStepPlan(plan);
        SetCatalogueSteps(MakeCatalogueTableSteps(startup::ProgramCatalogueRegistries()));
        {
            ObjectsHold hold(*list_);
            InitObjectCatalogue(*list_);
        }
        SetCatalogueSteps({});
        SetCatalogueStepPlan({});
    }
    static void TearDownTestSuite() {
        // The registries keep their sprites and sounds to the end of the process, as in the
        // program; the list and the test data go.
        delete list_;
        delete sounds_;
        delete sprites_;
        SetSoundServices(SoundServices{});
    }

protected:
    static VisualObjectList& List() { return *list_; }
    static const uint8_t* Palette(const std::string& name, int variant) {
        return sprites_->Palettes().FindPalette(name, variant);
    }
    static int References(const std::string& name) { return sprites_->Database().GetReferenceCount(name); }
    static std::string NameOf(CV2Sprite* s) { return s ? s->GetName() : "(none)"; }

    static NamedSprites* sprites_;
    static GeneratedSounds* sounds_;
    static VisualObjectList* list_;
};
NamedSprites* CatalogueTables::sprites_ = nullptr;
GeneratedSounds* CatalogueTables::sounds_ = nullptr;
VisualObjectList* CatalogueTables::list_ = nullptr;

TEST_F(CatalogueTables, ItemGraphicsHoldTheTableByIdAndFindOnlyAddsNothing) {
    // The table alone, on a list of its own, twice: the second run changes nothing.
    VisualObjectList fresh;
    LoadItemGraphics(fresh);
    EXPECT_EQ(fresh.ItemGraphicCount(), 1350u);
    CV2Sprite* sword = fresh.FindGraphic(1);
    LoadItemGraphics(fresh);
    EXPECT_EQ(fresh.ItemGraphicCount(), 1350u);
    EXPECT_EQ(fresh.FindGraphic(1), sword);

    const std::pair<int32_t, const char*> named[] = {
        {1, "ShortSword"},      {262, "PlateArmorBody"}, {20902, "DeadSkin03_C-a"},     {15, "RockDoor1"},
        {1066, "TempleDoor11"}, {214, "DungeonTorch-a"}, {420, "64kWeaponShopSign-2e"}, {1019, "64kTrollCauldron-u"},
        {1351, "KWS_ArbreO01"}, {1620, "TasNeige03"},    {1064, "PlateArmorHelm"}};
    for (const auto& [id, name] : named) EXPECT_EQ(NameOf(fresh.FindGraphic(id)), name) << id;
    EXPECT_EQ(fresh.FindGraphic(262)->GetPalette(), Palette("PlateArmorBody", 1));
    EXPECT_EQ(fresh.FindGraphic(615)->GetPalette(), Palette("PlateArmorBody", 5)) << "597 + 6 x 3: variant 5";
    EXPECT_NE(Palette("PlateArmorBody", 5), Palette("PlateArmorBody", 1));
    EXPECT_EQ(fresh.GetItemGraphic(65536 + 1), sword) << "keyed by the low 16 bits";

    for (int32_t absent : {131, 132, 133, 134, 1299, 1500, 20212, 2191})
        EXPECT_EQ(fresh.FindGraphic(absent), nullptr) << absent;
    // The ids that the drawing reaches by the indexed access all have rows: it adds nothing.
    for (int32_t id : {15,  16,  17,  41,  42,  105, 106, 135, 136, 137, 238, 323, 457, 458, 769, 770, 791,  792, 804,
                       805, 817, 818, 830, 831, 843, 844, 856, 857, 899, 901, 903, 905, 907, 909, 911, 1065, 1066})
        EXPECT_FALSE(fresh.GetGraphic(id).GetName().empty()) << id;
    EXPECT_EQ(fresh.ItemGraphicCount(), 1350u);
    EXPECT_TRUE(fresh.GetGraphic(4464).GetName().empty()) << "an id without a row gets an empty sprite";
    EXPECT_EQ(fresh.ItemGraphicCount(), 1351u);
    EXPECT_EQ(fresh.FindGraphic(70000), fresh.FindGraphic(4464));
}

TEST_F(CatalogueTables, StaticUnitsHaveTheirOwnMapKeyedFrom23000) {
    VisualObjectList& l = List();
    EXPECT_EQ(l.StaticUnitGraphicCount(), 141u);
    EXPECT_EQ(NameOf(l.GetStaticUnitGraphic(23000)), "Balista");
    EXPECT_EQ(NameOf(l.GetStaticUnitGraphic(23001)), "BalistaF");
    EXPECT_EQ(NameOf(l.GetStaticUnitGraphic(23131)), "StatueAcademieI");
    EXPECT_EQ(NameOf(l.GetStaticUnitGraphic(23140)), "TasNeige03");
    EXPECT_EQ(NameOf(l.GetItemGraphic(1)), "ShortSword") << "key 1 of the item map is an item";
    CV2Sprite* a = l.GetStaticUnitGraphic(23082);
    CV2Sprite* b = l.GetStaticUnitGraphic(23090);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetName(), "KWS_ArbreO01");
    EXPECT_EQ(b->GetName(), "KWS_ArbreO01");
    EXPECT_EQ(a->GetPalette(), Palette("KWS_ArbreO01", 1));
    EXPECT_EQ(b->GetPalette(), Palette("KWS_ArbreO01", 2));
    EXPECT_NE(a->GetPalette(), b->GetPalette());
    EXPECT_EQ(l.GetStaticUnitGraphic(23141), nullptr);
    EXPECT_EQ(l.GetStaticUnitGraphic(22999), nullptr);
    EXPECT_EQ(l.StaticUnitGraphicCount(), 141u) << "look-ups add nothing";
}

TEST_F(CatalogueTables, SequencesTakeTheirFramesNamesPerFormat) {
    VisualObjectList& l = List();
    const std::pair<int32_t, const char*> frames[] = {{2000, "Fountaine20000"},
                                                      {2020, "Fountaine20020"},
                                                      {2026, "MoulinD-0002"},
                                                      {2062, "SapinNoelLight-0"},
                                                      {2063, "SapinNoelLight-1"},
                                                      {2301, "TH-a"},
                                                      {2308, "TH-h"},
                                                      {2316, "TH-h"},
                                                      {2217, "PodCerberusAnim-z"},
                                                      {2218, "PodCerberusAnim-2a"},
                                                      {2224, "PodCerberusAnim-2g"},
                                                      {2155, "TAnimGrass01-q"},
                                                      {2173, "TAnimGrass03-a"},
                                                      {2138, "FlagR09"},
                                                      {2087, "KWS_FireCamp00"},
                                                      {2247, "BolFlame015"},
                                                      {2021, "Black Tile"},
                                                      {2190, "Black Tile"},
                                                      {2225, "Black Tile"},
                                                      {2231, "Black Tile"}};
    for (const auto& [id, name] : frames) EXPECT_EQ(NameOf(l.FindGraphic(id)), name) << id;
    EXPECT_EQ(l.FindGraphic(2191), nullptr);
    std::set<CV2Sprite*> tree;
    for (int32_t id = 2055; id <= 2062; ++id) tree.insert(l.FindGraphic(id));
    EXPECT_EQ(tree.size(), 8u) << "one sprite object per id, also for one name";
    EXPECT_EQ(l.ItemGraphicCount(), 1350u + 317u - 1u) << "the table, then 2000 to 2316 but 2191";
}

TEST_F(CatalogueTables, MemberSpritesAndTheirIndexesFromMessages) {
    VisualObjectList& l = List();
    EXPECT_EQ(NameOf(l.HealthBar(1, 100)), "life01Display0000");
    EXPECT_EQ(NameOf(l.HealthBarMask(2, 0)), "Lifedisplay020049Mask");
    EXPECT_EQ(NameOf(l.TargetFrame(2)), "Lifedisplay");
    EXPECT_EQ(NameOf(l.TargetFrameMask(1)), "life01DisplayMask");
    EXPECT_EQ(l.HealthBar(3, 50), nullptr);
    EXPECT_EQ(NameOf(l.TagSprite(1)), "KWS_TAGGMHIDE");
    EXPECT_EQ(NameOf(l.TagSprite(7)), "KWS_TAG01");
    EXPECT_EQ(NameOf(l.SmileySprite(1)), "Smile3_001");
    EXPECT_EQ(NameOf(l.SmileySprite(136)), "Smile3_136");
    EXPECT_EQ(NameOf(l.CombatMarker(4)), "CombatMode400");
    EXPECT_EQ(NameOf(l.CombatMarker(1)), "CombatMode00");  // no draw counted yet: frame 0
    for (int64_t bad : {int64_t{0}, int64_t{8}, int64_t{-1}, int64_t{65535}})
        EXPECT_EQ(l.TagSprite(bad), nullptr) << bad;
    for (int64_t bad : {int64_t{0}, int64_t{137}, int64_t{-32768}}) EXPECT_EQ(l.SmileySprite(bad), nullptr) << bad;
    for (int64_t bad : {int64_t{0}, int64_t{5}}) EXPECT_EQ(l.CombatMarker(bad), nullptr) << bad;
}

TEST(DrawPassArithmetic, HealthBarElementIsClampedWhateverThePercent) {
    const std::pair<int32_t, int> cases[] = {{100, 0},
                                             {98, 0},
                                             {97, 1},
                                             {50, 24},
                                             {2, 48},
                                             {1, 49},
                                             {0, 49},
                                             {-5, 49},
                                             {255, 0},
                                             {std::numeric_limits<int32_t>::max(), 0},
                                             {std::numeric_limits<int32_t>::min(), 49}};
    for (const auto& [percent, element] : cases)
        EXPECT_EQ(VisualObjectList::HealthBarElement(percent), element) << percent;
}

TEST(DrawPassArithmetic, CombatMarkerSetsAdvanceEveryFourthDraw) {
    VisualObjectList l;
    for (int i = 0; i < 3; ++i) l.CountCombatMarkerDraw(2);
    EXPECT_EQ(l.CombatMarkerFrame(2), 0u);
    l.CountCombatMarkerDraw(2);
    EXPECT_EQ(l.CombatMarkerFrame(2), 1u);
    EXPECT_EQ(l.CombatMarkerTick(2), 0u);
    for (int i = 0; i < 44; ++i) l.CountCombatMarkerDraw(2);
    EXPECT_EQ(l.CombatMarkerFrame(2), 0u) << "after frame 11 back to 0";
    EXPECT_EQ(l.CombatMarkerFrame(1), 0u) << "each set counts for itself";
    l.CountCombatMarkerDraw(0);  // outside 1..4: nothing
    l.CountCombatMarkerDraw(9);
}

TEST_F(CatalogueTables, InventoryIconsCoverEveryItemTypeWithTheRopeDefault) {
    GameIcons& icons = InventoryIcons();
    EXPECT_EQ(icons.Count(), 3000u);
    const std::pair<uint32_t, const char*> named[] = {
        {1, "64kInvShortSword"},          {6, "64kInvRope"},    {142, "64kInvRope"},
        {2232, "Inv_BowlFire"},           {3000, "64kInvRope"}, {1084, "Inv_HalloweenHead"},
        {1059, "64kInvPlateArmorSleeves"}};
    for (const auto& [type, name] : named) EXPECT_EQ(NameOf(icons.Get(type)), name) << type;
    EXPECT_EQ(icons.Get(0), GameIcons::DefaultIcon());
    EXPECT_EQ(icons.Get(3001), GameIcons::DefaultIcon());
    EXPECT_EQ(icons.Get(579)->GetName(), "64kInvSeraphWhiteWings");
    EXPECT_EQ(icons.Get(579)->GetPalette(), Palette("64kInvSeraphWhiteWings", 3));
    EXPECT_EQ(icons.Get(580)->GetPalette(), Palette("64kInvSeraphWhiteWings", 2));
    EXPECT_NE(icons.Get(579)->GetPalette(), icons.Get(580)->GetPalette());
    EXPECT_EQ(icons.Get(594)->GetPalette(), Palette("64kInvWhiteRobe", 10));
    EXPECT_EQ(icons.Get(596)->GetPalette(), Palette("64kInvWhiteRobe", 12));
    EXPECT_NE(icons.Get(1078), icons.Get(1084)) << "one sprite object per type";
}

TEST_F(CatalogueTables, ItemIconsHoldEachTypeOnceAndRefuseTheSecondAdd) {
    GameIcons& icons = ItemIcons();
    EXPECT_EQ(icons.Count(), 563u);
    EXPECT_EQ(NameOf(icons.Get(86)), "64kIconBow");
    // 18 item types and the trainer's, the spell book's and the profession's bow: the second add
    // of 86 gave its picture back.
    EXPECT_EQ(References("64kIconBow"), 18 + 3);
    const std::pair<uint32_t, const char*> named[] = {
        {240, "64kIconPotion"}, {241, "64kIconPotionRed"}, {244, "64kIconTorch"}, {673, "64kIconArmor"}};
    for (const auto& [type, name] : named) EXPECT_EQ(NameOf(icons.Get(type)), name) << type;
    for (uint32_t absent : {0u, 9u, 10u, 13u, 1625u, 3000u}) {
        EXPECT_FALSE(icons.Has(absent)) << absent;
        EXPECT_EQ(icons.Get(absent), GameIcons::DefaultIcon()) << absent;
    }
}

TEST_F(CatalogueTables, SkillSpellAndProfessionIconsByNumber) {
    EXPECT_EQ(TrainerSkillIcons().Count(), 23u);
    EXPECT_EQ(SkillIcons().Count(), 23u);
    EXPECT_EQ(SpellIcons().Count(), 1280u);
    EXPECT_EQ(ProfessionIcons().Count(), 6u);
    EXPECT_EQ(NameOf(TrainerSkillIcons().Get(11)), "64kIconShield");
    EXPECT_EQ(NameOf(SkillIcons().Get(11)), "11_64kIconDodge");
    EXPECT_EQ(NameOf(SkillIcons().Get(12)), "12_64kIconAttack");
    const std::pair<uint32_t, const char*> spells[] = {
        {100, "64kMiscIcon_0001"},      {1295, "64kMiscIcon_1196"},   {5, "64kSpellIconDarkAttack-Area"},
        {7, "64kSpellIconDarkDefense"}, {8, "64kSpellIconDarkBoost"}, {74, "01_64kIconStunBlow"},
        {84, "20_64kPowerConjuring"}};
    for (const auto& [number, name] : spells) EXPECT_EQ(NameOf(SpellIcons().Get(number)), name) << number;
    for (uint32_t absent : {0u, 85u, 99u, 1296u})
        EXPECT_EQ(SpellIcons().Get(absent), GameIcons::DefaultIcon()) << absent;
    EXPECT_EQ(NameOf(ProfessionIcons().Get(0)), "64kIconPotionRed");
    EXPECT_EQ(NameOf(ProfessionIcons().Get(5)), "64kIconBow");
    EXPECT_FALSE(ProfessionIcons().Has(6));
    EXPECT_FALSE(SkillIcons().Has(3));
}

TEST_F(CatalogueTables, ItemSoundsByTypeAndTheDoorSounds) {
    GameSounds& sounds = ItemSounds();
    EXPECT_EQ(sounds.Count(), 566u);
    const std::pair<uint32_t, const char*> named[] = {
        {86, "Wooden Weapons"}, {1621, "Generic Pickup Item"}, {1624, "Cloth"},    {97, "Potions"},
        {54, "Gold sound"},     {3, "Chain weapons"},          {262, "PLateMail"}, {270, "Chainmail"}};
    for (const auto& [type, name] : named) EXPECT_EQ(sounds.Get(type)->GetSource().GetIndex(), BankIndex(name)) << type;
    for (uint32_t absent : {0u, 9u, 10u, 12u, 13u}) EXPECT_EQ(sounds.Get(absent), GameSounds::DefaultSound()) << absent;
    // 53 rows name "Wooden Weapons": the second add of 86 was released again.
    EXPECT_EQ(FxBank::Instance().GetRefCount(BankIndex("Wooden Weapons")), 52u);
    EXPECT_EQ(CreatureSound(kDoorOpenSound)->GetSource().GetIndex(), BankIndex("Open Wooden Door"));
    EXPECT_EQ(CreatureSound(kDoorCloseSound)->GetSource().GetIndex(), BankIndex("Close Wooden Door"));
}

TEST_F(CatalogueTables, ItemClassesThroughTheBaseItemId) {
    VisualObjectList fresh;
    LoadItemClasses(fresh);
    EXPECT_EQ(fresh.ItemClassCount(), 1036u);
    const std::pair<uint16_t, InteractionKind> classes[] = {
        {1, InteractionKind::PickUp},  {8, InteractionKind::PickUp},    {9, InteractionKind::Talk},
        {15, InteractionKind::Use},    {17, InteractionKind::None},     {291, InteractionKind::UseFromAfar},
        {1148, InteractionKind::Talk}, {2109, InteractionKind::PickUp}, {20902, InteractionKind::Talk}};
    // The class an item of that type takes: looked up by its base item id.
    auto classOf = [&fresh](uint16_t type) {
        VRKObject item;
        item.m_type = type;
        item.m_relation = 0xFF;
        fresh.RecolourItem(item);
        return item.m_relation;
    };
    for (const auto& [id, kind] : classes) {
        if (VisualObjectList::BaseItemId(id) != id || id >= 10000) continue;  // read as another id, or no item
        EXPECT_EQ(classOf(id), static_cast<uint8_t>(kind)) << id;
    }
    // Types shown and classed as another id.
    const std::pair<uint16_t, uint16_t> bases[] = {{18, 41},     {20, 238},    {130, 15}, {327, 323}, {550, 546},
                                                   {1067, 1065}, {1068, 1066}, {17, 17},  {21, 21},   {3000, 3000}};
    for (const auto& [type, base] : bases) EXPECT_EQ(VisualObjectList::BaseItemId(type), base) << type;
    EXPECT_EQ(classOf(18), 4);
    EXPECT_EQ(classOf(1067), 4);
    EXPECT_EQ(classOf(20902), 0xFF) << "a type past the items keeps its colour";
    EXPECT_EQ(fresh.ItemClassCount(), 1036u);
    EXPECT_EQ(classOf(21), 0) << "an unlisted id reads as class 0";
    EXPECT_EQ(fresh.ItemClassCount(), 1037u) << "and is added with it";
    EXPECT_EQ(List().ItemClassCount(), 1036u) << "the set-up itself looks nothing up";
}

}  // namespace
