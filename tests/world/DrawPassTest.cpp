// The world object pass and the mark passes seen through a recording observer: which objects
// each pass draws, where the own character falls among them, the highlight and visibility rules,
// doors and counters, light stamps, health bars and combat icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "sprites/BasicSprite.h"
#include "sprites/Puppet.h"
#include "sprites/Sprite3D.h"
#include "world/DrawOrder.h"
#include "world/DrawPasses.h"
#include "world/Tileset.h"
#include "world/VRKPlayer.h"
#include "world/ObjectServices.h"
#include "world/VisualObjectList.h"

namespace {

struct Recorder : ObjectPassObserver {
    std::vector<std::string> events;
    struct SkinCall {
        uint32_t id;
        std::string op;
        int frame;
        bool highlighted;
        uint8_t tint;
    };
    std::vector<SkinCall> skins;
    struct GraphicCall {
        uint32_t id;
        int32_t graphic;
        int32_t x, y;
        uint32_t flags;
    };
    std::vector<GraphicCall> graphics;
    std::vector<std::array<int, 3>> lights;
    std::vector<std::pair<std::string, int>> marks;

    void Graphic(uint32_t id, int32_t g, int32_t x, int32_t y, uint32_t flags) override {
        graphics.push_back({id, g, x, y, flags});
        events.push_back("g" + std::to_string(id));
    }
    void Skin(uint32_t id, const char* op, int32_t, int, int frame, int, int, int, bool hl, uint8_t tint,
              bool) override {
        skins.push_back({id, op, frame, hl, tint});
        events.push_back("s" + std::to_string(id));
    }
    void Own(const char*, int, int, int, bool, uint8_t) override { events.push_back("own"); }
    void Light(int entry, int x, int y) override { lights.push_back({entry, x, y}); }
    void Mark(uint32_t, const char* what, int value, int32_t, int32_t) override { marks.push_back({what, value}); }
    void Pick(uint32_t id) override { events.push_back("p" + std::to_string(id)); }
    void MapPicture(uint32_t id, const char* what, int32_t x, int32_t y) override {
        events.push_back(std::string(what) + std::to_string(id) + "@" + std::to_string(x) + "," + std::to_string(y));
    }
};

DrawTargets g_targets;
DrawTargets Targets() { return g_targets; }

class FakeSkin : public BasicSprite {
public:
    FakeSkin() {
        m_walkFrameCount = 4;
        m_attackFrameCount = 3;
        m_attack2FrameCount = 2;
    }
    void Draw(int, int, int, int, uint8_t, const RECT*, uint8_t, uint8_t, DDrawSurface*, uint8_t, const SpriteSubject*,
              const Sprite3D*) override {}
    void DrawAttack(int, int, int, int, const RECT*, uint8_t, uint8_t, DDrawSurface*, uint8_t, const SpriteSubject*,
                    const Sprite3D*) override {}
    void DrawAttack2(int, int, int, int, const RECT*, uint8_t, uint8_t, DDrawSurface*, uint8_t, const SpriteSubject*,
                     const Sprite3D*) override {}
    void DrawCorpse(int, int, int, const RECT*, const void*, const void*, DDrawSurface*, uint8_t, int, int,
                    const SpriteSubject*, const Sprite3D*) override {}
};

class DrawPass : public ::testing::Test {
protected:
    DetachedObjectServices services_;
    void SetUp() override {
        Global& g = Global::GetInstance();
        savedW_ = g.GetViewWidth();
        savedH_ = g.GetViewHeight();
        g.SetViewSize(1024, 768);
        list.SetViewRange(31, 47);
        list.SetObjectRange(31, 47);
        list.SetCentre(100, 100);
        list.SetOwnId(1);
        list.SetServices(&services_);                                // no sound engine, map view or sending here
        for (int32_t id = 1; id <= 3000; ++id) list.GetGraphic(id);  // every item graphic registered
        list.Skin(0) = new FakeSkin;                                 // the own skin and the units' skin
        list.SkinLoaded(0) = 1;
        g_targets = {};
        SetDrawTargetsSource(&Targets);
        SetObjectPassObserver(&rec);
        g_boOwnFigureVisible = true;
        CharacterOptions::Instance().SetNewSelectionMode(0);
    }
    void TearDown() override {
        SetObjectPassObserver(nullptr);
        SetDrawTargetsSource(nullptr);
        CharacterOptions::Instance().SetNewSelectionMode(1);
        Global::GetInstance().SetViewSize(savedW_, savedH_);
    }
    VRKObject& Add(uint32_t id, uint16_t type, int dx, int dy) {
        ObjectSpawn s;
        s.id = id;
        s.type = type;
        s.x = 100 + dx;
        s.y = 100 + dy;
        list.AddObject(s);
        VRKObject& o = *list.Find(id);
        o.m_skinIndex = type >= 10001 ? 0 : -1;
        return o;
    }
    void Frame(bool animate = true) {
        list.SortForDrawing();
        list.CreateDrawParams();
        list.DrawObjects(0, 0, false, nullptr, true, false, animate);
        list.DeleteDrawParams();
    }
    // The main-pass drawings (graphics, skins, own) in order, without pick marks.
    std::vector<std::string> Drawn() const {
        std::vector<std::string> out;
        for (const std::string& e : rec.events)
            if (e[0] != 'p') out.push_back(e);
        return out;
    }

    VisualObjectList list;
    Recorder rec;
    int savedW_ = 0, savedH_ = 0;
};

TEST_F(DrawPass, TheOwnCharacterComesBeforeTheFirstObjectOfItsRow) {
    struct Case {
        const char* name;
        std::vector<std::array<int, 4>> objects;  // id, type, dx, dy
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"empty list", {}, {"own"}},
        {"all above", {{{5, 100, 0, -2}}, {{6, 100, 1, -1}}}, {"g5", "g6", "own"}},
        {"door one row below", {{{7, 769, 0, 1}}}, {"g7", "own"}},
        {"chest in the same row", {{{8, 120, 2, 0}}}, {"own", "g8"}},
        {"door and chest", {{{7, 769, 0, 1}}, {{8, 120, 2, 0}}}, {"own", "g8", "g7"}},
        {"door three rows below", {{{7, 769, 0, 3}}}, {"own", "g7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.RemoveAll();
        rec.events.clear();
        for (const auto& o : c.objects) Add(uint32_t(o[0]), uint16_t(o[1]), o[2], o[3]);
        Frame();
        EXPECT_EQ(Drawn(), c.expected);
        // The own cells are marked once, right after its drawing.
        int ownMarks = 0;
        for (const std::string& e : rec.events) ownMarks += e == "p0";
        EXPECT_EQ(ownMarks, 1);
    }
}

TEST_F(DrawPass, PassMembershipAndPickMarks) {
    Add(5, 120, 0, 1).m_drawPass = 0;  // not drawn, but marked
    Add(6, 10011, 1, 1);               // a character without its appearance: nothing
    Add(7, 1210, 2, 1);                // floor graphic: floor pass only (main: the item row)
    Add(8, 214, 3, 1);                 // drawn in both passes
    Frame();
    std::vector<std::string> expected = {"g7", "g8", "own", "g7", "g8"};
    EXPECT_EQ(Drawn(), expected);
    int marks5 = 0, marks6 = 0;
    for (const std::string& e : rec.events) marks5 += e == "p5", marks6 += e == "p6";
    EXPECT_EQ(marks5, 1);
    EXPECT_EQ(marks6, 0);
    EXPECT_EQ(list.Find(8)->m_animTick, 2u) << "214 counts in both passes";
}

TEST_F(DrawPass, HighlightTintAndVisibility) {
    struct Case {
        int32_t selected, locked;
        int8_t visibility;
        bool drawn, highlighted;
        uint8_t tint;
    } cases[] = {
        {0, 0, -1, true, false, 0},  {7, 0, -1, true, true, 40},  {7, 7, -1, true, true, 40},
        {0, 7, -1, true, true, 150}, {9, 7, -1, true, true, 150}, {0, 0, 5, false, false, 0},
        {7, 0, 5, true, true, 40},   {0, 0, 0, true, false, 0},   {0, 7, 5, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << "/" << c.locked << "/" << int(c.visibility));
        list.RemoveAll();
        rec.skins.clear();
        VRKObject& o = Add(7, 10007, 0, -1);
        o.m_healthPercent = 40;
        o.m_visibility = c.visibility;
        g_targets.selected = c.selected;
        g_targets.locked = c.locked;
        Frame();
        ASSERT_EQ(rec.skins.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) continue;
        EXPECT_EQ(rec.skins[0].highlighted, c.highlighted);
        EXPECT_EQ(rec.skins[0].tint, c.tint);
    }
}

TEST_F(DrawPass, TheNewSelectionModeDropsTheSkinOutlineButNotAnEffects) {
    CharacterOptions::Instance().SetNewSelectionMode(1);
    Add(7, 10007, 0, -1);
    Add(8, 30001, 1, -1);
    g_targets.selected = 7;
    Frame();
    g_targets.selected = 8;
    Frame();
    ASSERT_EQ(rec.skins.size(), 4u);
    EXPECT_FALSE(rec.skins[0].highlighted);
    EXPECT_TRUE(rec.skins[3].highlighted);
}

TEST_F(DrawPass, DoorsPlayTheirStepsThenShowTheirStaticGraphic) {
    struct Case {
        uint16_t type;
        std::vector<int32_t> graphics;
        bool mirrored;
    } cases[] = {
        {769, {781, 780, 779, 778, 777, 776, 775, 774, 769}, false},
        {770, {773, 774, 775, 776, 777, 778, 779, 780, 770}, false},
        {772, {773, 774, 775, 776, 777, 778, 779, 780, 770}, true},
        {15, {26, 25, 24, 23, 22, 21, 20, 19, 15}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        list.RemoveAll();
        rec.graphics.clear();
        Add(7, c.type, 0, -1).m_animTick = 8;
        for (int i = 0; i < 9; ++i) Frame();
        std::vector<int32_t> shown;
        for (const auto& g : rec.graphics) {
            shown.push_back(g.graphic);
            EXPECT_EQ((g.flags & 1) != 0, c.mirrored);
        }
        EXPECT_EQ(shown, c.graphics);
    }
}

TEST_F(DrawPass, LightStampsOfTheOwnLightAndTheSources) {
    list.SetObjectLight(1, 1, 0, 0, 0, 0, true);  // the own base light
    // Draw points: the tile point (cells from the view corner, less 48 and plus 13) plus offsets.
    // The object stands arrived with that offset: each step points the way its offset does.
    auto place = [&](VRKObject& o, int x, int y) {
        o.m_offsetX = int16_t(x - ((o.m_viewX + list.HalfRangeX()) * 32 - 48));
        o.m_offsetY = int16_t(y - ((o.m_viewY + list.HalfRangeY()) * 16 + 13));
        o.m_moveX = o.m_offsetX;
        o.m_moveY = o.m_offsetY;
        o.m_stepX = o.m_offsetX < 0 ? -1.0f : o.m_offsetX > 0 ? 1.0f : 0.0f;
        o.m_stepY = o.m_offsetY < 0 ? -1.0f : o.m_offsetY > 0 ? 1.0f : 0.0f;
    };
    place(Add(7, 190, 0, -2), 100, 200);
    place(Add(8, 2228, 1, -2), 500, 300);
    VRKObject& unit = Add(9, 10007, 2, -2);
    unit.m_light = 99;
    Frame();
    ASSERT_EQ(rec.lights.size(), 3u);
    EXPECT_EQ(rec.lights[0], (std::array<int, 3>{0, 2, 20}));
    EXPECT_EQ(rec.lights[1], (std::array<int, 3>{3, -22, 40}));
    EXPECT_EQ(rec.lights[2], (std::array<int, 3>{10, 149, 15}));
    rec.lights.clear();
    unit.m_light = 100;
    Frame();
    ASSERT_EQ(rec.lights.size(), 4u);
    EXPECT_EQ(rec.lights[3][0], 2);
    rec.lights.clear();
    unit.m_visibility = 5;  // hidden: no torch either
    Frame();
    EXPECT_EQ(rec.lights.size(), 3u);
}

TEST_F(DrawPass, AnimatedCounters) {
    VRKObject& torch = Add(7, 297, 0, -1);
    VRKObject& grass = Add(8, 2139, 1, -1);
    VRKObject& flag = Add(9, 2109, 2, -1);
    flag.m_frameCount = 12;
    flag.m_animTick = 20;  // frame 10: shown as 0
    CharacterOptions::Instance().SetAnimatedDecors(0);
    const uint32_t grassTick = grass.m_animTick;  // decorations start at a random frame
    Frame();
    EXPECT_EQ(torch.m_animTick, 2u);
    EXPECT_EQ(grass.m_animTick, grassTick) << "stands still with animated decorations off";
    Frame(false);
    EXPECT_EQ(torch.m_animTick, 2u) << "counters wait for animation frames";
    CharacterOptions::Instance().SetAnimatedDecors(1);
    std::vector<int32_t> flags;
    for (const auto& g : rec.graphics)
        if (g.id == 9) flags.push_back(g.graphic);
    EXPECT_EQ(flags, (std::vector<int32_t>{2109, 2109}));
}

TEST_F(DrawPass, AttackersAndDyingForms) {
    VRKObject& attacker = Add(7, 10007, 0, -1);  // not in the attack table: not drawn while attacking
    attacker.m_attacking = 1;
    attacker.m_attackFrameCount = 200;
    VRKObject& archer = Add(8, 20010, 1, -1);
    archer.m_attacking = 1;
    archer.m_attackFrameCount = 200;
    archer.m_attackFrame = 1;  // advanced to 2 = the second set's count: drawn as 0
    archer.m_layerSprites[8] = 16;
    VRKObject& dying = Add(9, 25010, 2, -1);
    dying.m_corpseFrameCount = 3;
    dying.m_dyingFrame = 1;
    Frame();
    ASSERT_EQ(rec.skins.size(), 2u);
    EXPECT_EQ(rec.skins[0].id, 9u);  // floor pass: 1 became 2, the corpse frame
    EXPECT_EQ(rec.skins[0].op, "corpse");
    EXPECT_EQ(rec.skins[1].id, 8u);
    EXPECT_EQ(rec.skins[1].op, "attack2");
    EXPECT_EQ(rec.skins[1].frame, 0);
}

// A selected unit drawn from a catalogue graphic keeps its outline while it attacks, as it has it
// standing: its draw block is filled before the graphic is drawn either way. The new selection
// mode takes the outline off the effect graphics (23000 and up) only.
TEST_F(DrawPass, CatalogueGraphicUnitsKeepTheirOutlineWhileTheyAttack) {
    for (int32_t id : {20200, 20211, 20215, 20218}) list.GetGraphic(id);
    list.StaticUnitGraphicTable()[0];    // 23000
    list.StaticUnitGraphicTable()[141];  // 23141
    const struct {
        uint16_t type;
        bool newSelectionMode, outlined;
    } cases[] = {
        {20200, false, true}, {20211, false, true}, {20215, true, true},  {20218, false, true},
        {1200, false, true},  {1298, true, true},   {1598, false, true},  {1599, false, true},
        {23000, false, true}, {23141, false, true}, {23000, true, false},
    };
    for (const auto& c : cases) {
        for (const bool attacking : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.type << (attacking ? " attacking" : " standing")
                                            << (c.newSelectionMode ? ", new selection mode" : ""));
            CharacterOptions::Instance().SetNewSelectionMode(c.newSelectionMode ? 1 : 0);
            list.RemoveAll();
            rec.graphics.clear();
            VRKObject& o = Add(7, c.type, 0, -1);
            o.m_attacking = attacking ? 1 : 0;
            o.m_attackFrameCount = 200;
            g_targets.selected = 7;
            Frame();
            ASSERT_FALSE(rec.graphics.empty()) << "nothing drawn";
            for (const auto& g : rec.graphics)
                EXPECT_EQ((g.flags & DrawOutline) != 0, c.outlined) << "graphic " << g.graphic;
        }
    }
}

// A skin that keeps, for every draw, the object it was handed and the flags its own choice of
// frame comes to (a variant's frames are drawn as outline only).
class ChoosingSkin : public Sprite3D {
public:
    struct Call {
        std::string op;
        const SpriteSubject* object;
        uint32_t flags;
    };
    std::vector<Call>* calls;
    explicit ChoosingSkin(std::vector<Call>* c) : calls(c) {
        for (int d = 0; d < kSlotCount; ++d) {
            m_walkFrames[d] = new CV2Sprite[4];
            m_attackFrames[d] = new CV2Sprite[3];
        }
        m_walkFrameCount = 4;
        m_attackFrameCount = 3;
        m_standMovePose = m_standAttackPose = 0;  // standing shows a walking frame
        m_loaded = 1;
    }
    void Draw(int direction, int frame, int, int, uint8_t action, const RECT*, uint8_t mark, uint8_t markValue,
              DDrawSurface*, uint8_t, const SpriteSubject* object, const Sprite3D* companion) override {
        calls->push_back(
            {"draw", object, ChooseDraw(direction, frame, action, mark, markValue, object, companion).flags});
    }
    void DrawAttack(int direction, int frame, int, int, const RECT*, uint8_t mark, uint8_t markValue, DDrawSurface*,
                    uint8_t, const SpriteSubject* object, const Sprite3D* companion) override {
        calls->push_back(
            {"attack", object, ChooseAttack(false, direction, frame, mark, markValue, object, companion).flags});
    }
};

// A creature announced as a variant (its type 1000 higher) keeps its variant form in every
// drawing: walking and attacking, the skin is handed the object and draws outline only.
TEST_F(DrawPass, VariantCreaturesKeepTheirFormWhileTheyAttack) {
    std::vector<ChoosingSkin::Call> calls;
    constexpr int kSlot = 5;
    list.Skin(kSlot) = new ChoosingSkin(&calls);
    list.SkinLoaded(kSlot) = 1;
    const struct {
        uint16_t announced;
        bool attacking;
    } cases[] = {{21002, false}, {21002, true}, {21029, true}, {21034, true},
                 {21104, true},  {21123, true}, {21001, true}, {21001, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.announced) + (c.attacking ? " attacking" : " walking"));
        list.RemoveAll();
        calls.clear();
        VRKObject& o = Add(7, c.announced, 0, -1);
        ASSERT_EQ(o.m_type, c.announced - 1000);
        o.m_skinIndex = kSlot;
        o.m_attacking = c.attacking ? 1 : 0;
        o.m_attackFrameCount = 200;
        Frame();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].op, c.attacking ? "attack" : "draw");
        EXPECT_EQ(calls[0].object, o.Subject());
        EXPECT_EQ(calls[0].flags & DrawOutlineOnly, uint32_t(DrawOutlineOnly));
    }
}

// The second drawing of effect 30031 in the floor pass (skin slot 85) and the effects drawn over
// the health bars are handed their object as well.
TEST_F(DrawPass, EveryObjectSkinDrawIsHandedItsObject) {
    std::vector<ChoosingSkin::Call> calls;
    list.Skin(85) = new ChoosingSkin(&calls);
    list.SkinLoaded(85) = 1;
    list.Skin(5) = new ChoosingSkin(&calls);
    list.SkinLoaded(5) = 1;
    const VRKObject& beam = Add(7, 30031, 0, -1);
    list.Find(7)->m_skinIndex = 5;
    Frame();
    ASSERT_EQ(calls.size(), 2u) << "the floor drawing from slot 85, the main drawing";
    EXPECT_EQ(calls[0].object, beam.Subject());
    EXPECT_EQ(calls[1].object, beam.Subject());

    list.RemoveAll();
    calls.clear();
    const VRKObject& effect = Add(8, 30351, 1, -1);
    list.Find(8)->m_skinIndex = 5;
    list.SortForDrawing();
    list.CreateDrawParams();
    list.DrawHealthBars(0, 0, nullptr, 1, 0, false);
    list.DeleteDrawParams();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].object, effect.Subject());
}

// A player character's corpse and its dying frames are drawn by the Puppet, which paints the
// layers of the object's appearance record: the pass hands it the object.
TEST_F(DrawPass, PlayerCharacterCorpsesAndDyingFramesDrawTheirLayers) {
    class CorpseLayer : public Sprite3D {
    public:
        std::vector<int>* frames = nullptr;
        void DrawCorpse(int frame, int, int, const RECT*, const void*, const void*, DDrawSurface*, uint8_t, int, int,
                        const SpriteSubject*, const Sprite3D*) override {
            frames->push_back(frame);
        }
    };
    list.Skin(Puppet::kSkinIndex) = new Puppet;
    list.SkinLoaded(Puppet::kSkinIndex) = 1;
    const struct {
        uint16_t type;
        uint8_t dyingFrame;  // 2 is the corpse (floor pass), the others dying frames (main pass)
    } cases[] = {{15011, 2}, {15012, 2}, {15011, 0}, {15012, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " frame " + std::to_string(c.dyingFrame));
        list.RemoveAll();
        std::vector<int> frames;
        CorpseLayer layer;
        layer.frames = &frames;
        VRKObject& o = Add(9, c.type, 2, -1);
        o.m_skinIndex = Puppet::kSkinIndex;
        o.m_corpseFrameCount = 3;
        o.m_dyingFrame = c.dyingFrame;
        AppearanceRecord& record = o.GetAppearanceRecord();
        record.m_layerCount = kAppearanceSlotCount;
        record.m_visibleLayers = 0xFFFFF;
        for (int k = 0; k < kAppearanceSlotCount; ++k) record.m_layers[k] = &layer;
        Frame(false);
        ASSERT_FALSE(frames.empty()) << "the layers are drawn";
        EXPECT_EQ(frames.front(), c.dyingFrame);
        record.ClearLayers();
    }
}

TEST_F(DrawPass, HealthBarFramesAndSharedCombatIcons) {
    struct Case {
        int32_t health;
        int frame;
    } cases[] = {{100, 0}, {0, 49}, {150, 0}, {50, 24}, {-5, 49}};
    for (const Case& c : cases) EXPECT_EQ(VisualObjectList::HealthBarElement(c.health), c.frame) << c.health;

    CharacterOptions::Instance().SetNewSelectionMode(1);
    VRKObject& a = Add(7, 10007, 0, -1);
    VRKObject& b = Add(8, 10007, 1, -1);
    a.m_markerKind = b.m_markerKind = 2;
    a.m_healthPercent = 100;
    b.m_visibility = 0;
    g_targets.hovered = 7;
    g_targets.selected = 8;
    list.SortForDrawing();
    list.CreateDrawParams();
    const uint32_t before = list.CombatMarkerFrame(2);
    list.DrawHealthBars(0, 0, nullptr, 1, 0, true);  // two objects, two walks: four counted draws
    EXPECT_EQ(list.CombatMarkerFrame(2), (before + 1) % 12);
    int bars = 0, frames = 0;
    for (const auto& m : rec.marks) bars += m.first == "bar", frames += m.first == "frame";
    EXPECT_EQ(bars, 2);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(rec.marks[0], (std::pair<std::string, int>{"icon", int(before)}));

    // The own bar: hovered own character, maximum 0 hit points.
    rec.marks.clear();
    list.RemoveAll();
    list.SortForDrawing();
    g_targets.hovered = 1;
    VRKPlayer& player = VRKPlayer::Instance();
    const uint32_t savedMax = player.m_healthMax.load(), savedHp = player.m_health.load();
    player.m_healthMax = 0;
    player.m_health = 10;
    list.DrawHealthBars(0, 0, nullptr, 1, 0, true);
    ASSERT_EQ(rec.marks.size(), 1u);
    EXPECT_EQ(rec.marks[0], (std::pair<std::string, int>{"ownbar", 49}));
    player.m_healthMax = savedMax;
    player.m_health = savedHp;
    list.DeleteDrawParams();
}

// The own health bar and the own tag go before the first object on the player's row or below it,
// passing over a door up to two rows down; each pass has its own door set. A character standing
// higher (drawn after the door, but above the player's row) shows which side of the door the own
// mark fell on: the own bar is framed only when drawn after the walk, the own tag comes before or
// after that character's tag.
TEST_F(DrawPass, TheOwnBarAndTagPassOverTheirOwnDoors) {
    struct Case {
        uint16_t door;
        bool barPassesOver, tagPassesOver;
    } cases[] = {
        {769, true, true}, {1065, false, true}, {1066, true, false}, {1067, true, true}, {1068, false, false},
    };
    CharacterOptions::Instance().SetNewSelectionMode(1);
    g_targets.hovered = 1;
    g_targets.selected = 1;
    VRKObject& own = *list.GetOwnObject();
    const int16_t savedIcon = own.m_iconIndex;
    own.m_iconIndex = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.door);
        list.RemoveAll();
        rec.marks.clear();
        Add(5, c.door, 0, 1);
        VRKObject& high = Add(6, 10011, 1, -1);
        high.m_appearanceKnown = 1;
        high.m_standHeight = 3;
        high.m_iconIndex = 2;
        list.SortForDrawing();
        ASSERT_EQ(list.DrawOrder().back()->m_id, 6u);
        list.CreateDrawParams();
        list.DrawHealthBars(0, 0, nullptr, 1, 0, false);
        list.DrawTagsAndSmileys(0, 0, 0, nullptr, 1, 0);
        list.DeleteDrawParams();
        std::vector<std::string> marks;
        for (const auto& m : rec.marks) marks.push_back(m.first);
        std::vector<std::string> expected = {"ownbar"};
        if (c.barPassesOver) expected.push_back("ownframe");
        for (const char* tag :
             c.tagPassesOver ? std::vector<const char*>{"tag", "owntag"} : std::vector<const char*>{"owntag", "tag"})
            expected.push_back(tag);
        EXPECT_EQ(marks, expected);
    }
    own.m_iconIndex = savedIcon;
}

TEST_F(DrawPass, TagsAndSmileysAreRangeChecked) {
    VRKObject& c = Add(7, 10011, 0, -1);
    c.m_appearanceKnown = 1;
    c.m_iconIndex = 8;  // no such tag
    c.m_emoteIndex = 3;
    c.m_emoteTicks = 2;
    list.SortForDrawing();
    list.CreateDrawParams();
    list.DrawTagsAndSmileys(0, 0, 0, nullptr, 1, 0);
    list.DrawTagsAndSmileys(0, 0, 0, nullptr, 1, 0);
    list.DeleteDrawParams();
    std::vector<std::pair<std::string, int>> objectMarks;
    for (const auto& m : rec.marks)
        if (m.first == "tag" || m.first == "smiley") objectMarks.push_back(m);
    EXPECT_EQ(objectMarks, (std::vector<std::pair<std::string, int>>{{"smiley", 3}, {"smiley", 3}}));
    EXPECT_EQ(c.m_emoteIndex, 0) << "cleared when its countdown ran out";
}

// Message 159 puts an emote over a character for eight seconds' worth of frames (8 x the tick
// rate): it is drawn on each of those frames and then no more.
TEST_F(DrawPass, AnEmoteShowsOverACharacterForItsCountdown) {
    Add(7, 10012, 0, -1).m_appearanceKnown = 1;
    list.SetObjectValue(7, 5, 2);
    list.SortForDrawing();
    list.CreateDrawParams();
    for (int frame = 0; frame < 20; ++frame) list.DrawTagsAndSmileys(0, 0, 0, nullptr, 1, 0);
    list.DeleteDrawParams();
    std::vector<std::pair<std::string, int>> smileys;
    for (const auto& m : rec.marks)
        if (m.first == "smiley") smileys.push_back(m);
    EXPECT_EQ(smileys, (std::vector<std::pair<std::string, int>>(16, {"smiley", 5})));
    EXPECT_EQ(list.Find(7)->m_emoteIndex, 0);
}

// The decorations cached in front of a character are drawn again over its place after it in the
// main pass, also while its look has not arrived and it is not drawn itself.
TEST_F(DrawPass, TheDecorationsInFrontOfACharacterAreRedrawnWhileItsLookIsOnItsWay) {
    Tileset tiles(&list);
    CV2Sprite base;
    tiles.SetFirBase(&base);
    const bool decorsBefore = CharacterOptions::Instance().GetAnimatedDecors();
    CharacterOptions::Instance().SetAnimatedDecors(1);
    const int32_t clip[4] = {0, 0, 64, 96};
    for (const bool lookKnown : {true, false}) {
        SCOPED_TRACE(lookKnown ? "look known" : "look on its way");
        list.RemoveAll();
        rec.events.clear();
        const VRKObject& fir = Add(40, 2055, 2, 1);
        Add(6, 10011, 1, -1).m_appearanceKnown = lookKnown ? 1 : 0;
        list.RecordOverlapAnimation(6, 2055, 5, 7, reinterpret_cast<const uint8_t*>(clip));
        Frame();
        const std::string redrawn = "firbase40@" + std::to_string((fir.m_viewX + list.HalfRangeX()) * 32 - 48) + "," +
                                    std::to_string((fir.m_viewY + list.HalfRangeY()) * 16 + 13 - 21);
        EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), redrawn), 1) << "the fir's base over the character";
        EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "s6"), lookKnown ? 1 : 0);
    }
    CharacterOptions::Instance().SetAnimatedDecors(decorsBefore ? 1 : 0);
}

// The fir (decoration 2055) stands on the map view's fir base: the decoration pass draws the base
// first and the lights over it, and the redraw over the character draws the base in the record's
// clip. Without a base nothing but the lights is drawn.
TEST_F(DrawPass, TheFirsLightsAreDrawnOverItsBase) {
    Tileset tiles(&list);
    CV2Sprite base;
    const bool decorsBefore = CharacterOptions::Instance().GetAnimatedDecors();
    CharacterOptions::Instance().SetAnimatedDecors(1);
    VRKObject& fir = Add(40, 2055, 2, 1);
    const int32_t x = (2 + list.HalfRangeX()) * 32 - 48, y = (1 + list.HalfRangeY()) * 16 + 13 - 8;
    const auto decorations = [&] {
        rec.events.clear();
        list.SortForDrawing();
        list.CreateDrawParams();
        list.DrawMapAnimations(0, 0, nullptr, 1, 0, false);
        list.DeleteDrawParams();
        return rec.events;
    };
    EXPECT_EQ(decorations(), std::vector<std::string>{"g40"}) << "no base yet";
    tiles.SetFirBase(&base);
    EXPECT_EQ(decorations(),
              (std::vector<std::string>{"firbase40@" + std::to_string(x) + "," + std::to_string(y), "g40"}));

    // The character behind the fir: its record brings the base back over it.
    const int32_t clip[4] = {0, 0, 64, 96};
    list.RecordOverlapAnimation(VisualObjectList::kOwnOverlapId, 2055, 5, 7, reinterpret_cast<const uint8_t*>(clip));
    rec.events.clear();
    list.RedrawAnimationsOverPlayer(VisualObjectList::kOwnOverlapId, 1, 0, 0, nullptr);
    const int32_t px = (fir.m_viewX + list.HalfRangeX()) * 32 - 48,
                  py = (fir.m_viewY + list.HalfRangeY()) * 16 + 13 - 21;
    EXPECT_EQ(rec.events, std::vector<std::string>{"firbase40@" + std::to_string(px) + "," + std::to_string(py)});
    CharacterOptions::Instance().SetAnimatedDecors(decorsBefore ? 1 : 0);
}

// The animated fixtures take their frame counts from the type tables when they are added, and the
// draw pass picks their frames: step / 2 (step / 3 for the camp fire and the grasses) modulo the
// count, the camp fire never shows its base frame on top, and the flags (the flag objects too) hold
// frame 0 from their tenth frame on.
TEST_F(DrawPass, SequenceFramesOfFlagsGrassesAndTheCampFire) {
    const bool decorsBefore = CharacterOptions::Instance().GetAnimatedDecors();
    CharacterOptions::Instance().SetAnimatedDecors(1);
    const std::pair<uint16_t, uint32_t> counts[] = {{2025, 15}, {2055, 32}, {2087, 22}, {2109, 30}, {2139, 17},
                                                    {2192, 33}, {2232, 16}, {2269, 8},  {2309, 8},  {20213, 30}};
    uint32_t id = 100;
    for (const auto& [type, frames] : counts) {
        const VRKObject& o = Add(id, type, int(id % 10) - 5, int(id / 10) - 12);
        EXPECT_EQ(o.m_frameCount, frames) << type;
        ++id;
    }

    struct Case {
        uint16_t type;
        uint32_t step;
        std::vector<int32_t> drawn;  // the graphics of the object, in order
        const char* why;
    };
    const Case cases[] = {
        {2109, 19, {2118}, "the flag's tenth frame"},
        {2129, 62, {2130}, "the flag's next cycle"},
        {20213, 25, {2119}, "a flag object holds frame 0 as well"},
        {2139, 5, {2140}, "the grasses count every third step"},
        {2087, 0, {2087, 2088}, "the camp fire: its base, and never the base frame on top"},
        {2087, 66, {2087, 2088}, "the camp fire's cycle ends on its base frame: shown as 1"},
        {2232, 0, {2233}, "the lantern starts at its fourth step"},
        {2269, 17, {2269}, "eight frames"},
    };
    for (const Case& c : cases) {
        VRKObject& o = Add(200, c.type, 1, 1);
        if (c.type >= 10001) o.m_skinIndex = -1;
        o.m_animTick = c.step;
        rec = Recorder{};
        Frame();
        std::vector<int32_t> drawn;
        for (const auto& g : rec.graphics)
            if (g.id == 200) drawn.push_back(g.graphic);
        EXPECT_EQ(drawn, c.drawn) << c.type << " at step " << c.step << ": " << c.why;
        list.RemoveAll();
    }
    VRKObject& flag = Add(201, 2119, 1, 1);
    for (uint32_t step = 20; step <= 59; ++step) {
        flag.m_animTick = step;
        rec = Recorder{};
        Frame(false);
        ASSERT_EQ(rec.graphics.size(), 1u) << step;
        EXPECT_EQ(rec.graphics[0].graphic, 2119) << step << ": frames 10 to 29 show frame 0";
    }
    CharacterOptions::Instance().SetAnimatedDecors(decorsBefore ? 1 : 0);
}

}  // namespace
