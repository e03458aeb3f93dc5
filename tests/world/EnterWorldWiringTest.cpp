// The world area wired into the game flow as at start-up: every path that takes the World and
// Objects locks is run with a lock-order recorder, and the messages change the real map view and
// objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "core/CharacterOptions.h"
#include "core/ConversationPartner.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "core/TickTimer.h"
#include "core/UserSettings.h"
#include "SoundEngine/GameMusic.h"
#include "SoundEngine/SoundObject.h"
#include "SoundEngine/SoundServices.h"
#include "Interface/chat/ChatReplyTarget.h"
#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/ChatInput.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/chat/WorldChatMessages.h"
#include "Interface/character/V3_SpellDlg.h"
#include "Interface/options/OptionCatalogue.h"
#include "Interface/windowkit/Notices.h"
#include "app/wiring/Wiring.h"
#include "app/wiring/WorldEntry.h"
#include "game/AccountCharacters.h"
#include "game/CharacterScreens.h"
#include "game/EnterWorld.h"
#include "game/GameFlow.h"
#include "game/ObjectMessages.h"
#include "game/Packet.h"
#include "game/Walking.h"
#include "input/Mouse.h"
#include "input/MouseActionPass.h"
#include "input/WorldActions.h"
#include "platform/Input.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/SdlInputEvents.h"
#include "sprites/CV2Sprite.h"
#include "sprites/InventoryItems.h"
#include "sprites/RandomGenerator.h"
#include "tests/world/ViewFixture.h"
#include "world/LockOrder.h"
#include "world/NTime.h"
#include "world/ObjectServices.h"
#include "world/ObjectTypeTables.h"
#include "world/DrawOrder.h"
#include "world/DrawPasses.h"
#include "world/Tileset.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"
#include "world/Weather.h"
#include "world/WorldSound.h"

namespace {

// Per thread: the locks held, in order. World taken while Objects is held (and World not already
// held) is the reverse order, allowed only inside the entry thread.
struct EnterWorldRecorder {
    std::mutex mutex;
    std::vector<std::string> violations;
    int worldThenObjects = 0;
    int entryReverse = 0;
};
EnterWorldRecorder g_rec;
thread_local int t_world = 0, t_objects = 0;

void Observe(WorldLockId lock, bool taken) {
    if (lock == WorldLockId::World) {
        if (taken) {
            if (t_objects > 0 && t_world == 0) {
                std::lock_guard<std::mutex> l(g_rec.mutex);
                if (InEntergamePart2())
                    ++g_rec.entryReverse;
                else
                    g_rec.violations.push_back("World taken inside Objects");
            }
            ++t_world;
        } else {
            --t_world;
        }
    } else {
        if (taken) {
            if (t_world > 0 && t_objects == 0) {
                std::lock_guard<std::mutex> l(g_rec.mutex);
                ++g_rec.worldThenObjects;
            }
            if (InEntergamePart2() && !VRKPlayer::Instance().LockObject().IsHeldByCurrentThread()) {
                std::lock_guard<std::mutex> l(g_rec.mutex);
                g_rec.violations.push_back("entry took Objects without Player");
            }
            ++t_objects;
        } else {
            --t_objects;
        }
    }
}

using WiringBytes = std::vector<uint8_t>;

class EnterWorldWiring : public ::testing::Test {
protected:
    EnterWorldWiring() {
        {
            std::lock_guard<std::mutex> l(g_rec.mutex);
            g_rec.violations.clear();
            g_rec.worldThenObjects = g_rec.entryReverse = 0;
        }
        SetWorldLockObserver(&Observe);
        ResetWalking();
        ResetEnterWorld();
        PacketDispatcher& d = PacketDispatcher::Instance();
        d.Reset();
        d.SetBacklogSource([] { return 0; });
        d.SetReceiveStamp([] {});
        RegisterGameFlowHandlers();
        GameFlowHooks hooks;
        hooks.send = [this](const VRKPacket& p) { sent.push_back(p.Bytes()); };
        hooks.smoothTilesReady = [] { return true; };
        SetGameFlowHooks(hooks);
        SetGameFlowClock(&clock);
        SetEnterWorldClock(&clock);
        EnterWorldHooks ew;
        ew.entryFailed = [this](const std::string& r) { failures.push_back(r); };
        SetEnterWorldHooks(ew);

        startup::WorldEntryOptions options;
        options.chatLine = [this](const std::string& text, uint32_t colour) {
            chat.push_back(text + "|" + std::to_string(colour));
        };
        options.areaMusic = [this] { ++musicUpdates; };
        options.closeWithoutLogout = [this] { ++closes; };
        options.text = [](int id) { return "T" + std::to_string(id); };
        options.clock = &clock;
        startup::WireWorldEntry(options);

        VisualObjectList& objects = VisualObjectList::Instance();
        objects.Lock();
        objects.Reset();
        objects.Unlock();
        GameFlowState& f = GetGameFlow();
        f.entryComplete = f.entryFailed = f.enterAckPending = f.positionUpdate = false;
        f.enterState = 0;
        f.worldReload = 0;
        GetClientState().inGame = 0;
        PlayerRecord& p = GetPlayer();
        p.ownId = 1000;
        p.maskIndex = 0;
    }
    ~EnterWorldWiring() override {
        startup::UnwireWorldEntry();
        SetWorldLockObserver(nullptr);
        ResetEnterWorld();
        SetGameFlowHooks({});
        SetGameFlowClock(nullptr);
        PacketDispatcher& d = PacketDispatcher::Instance();
        d.Reset();
        d.SetBacklogSource(nullptr);
        d.SetReceiveStamp(nullptr);
        GetClientState().inGame = 0;
        GetGameFlow().enterState = 0;
        ResetWalking();
    }

    static VRKPacket Message(uint16_t id) {
        VRKPacket p;
        p.Put16(id);
        return p;
    }
    static void Dispatch(VRKPacket p) { ProcessPacket(p); }
    // The pick grids as the loader sizes them (0: emptied again).
    static void SizePickGrids(int cells = 64) {
        CellGrid* const grids[] = {&g_pickClassGrid, &g_pickIdGrid, &g_pickDepthGrid, &g_pickUnitGrid};
        for (CellGrid* g : grids) g->Resize(cells, cells);
    }
    // The view, its tiles and the pick grids as the loader sizes them.
    static void SizeViewAsTheLoader() {
        Global& global = Global::GetInstance();
        global.SetViewSize(1024, 768);
        Tileset::Instance().SetViewTiles(int8_t(global.GetViewCellsX()), int8_t(global.GetViewCellsY()));
        SizePickGrids();
    }
    void Enter(int16_t x, int16_t y, uint16_t world) {
        VRKPacket reply = Message(13);
        reply.Put32(0).Put32(1000).Put16(static_cast<uint16_t>(x)).Put16(static_cast<uint16_t>(y)).Put16(world);
        Dispatch(reply);
        JoinEntergamePart2Thread();
        ASSERT_TRUE(GetGameFlow().entryComplete.load());
        Dispatch(Message(46));
    }
    static void Teleport(int16_t x, int16_t y, int16_t world) {
        VRKPacket p = Message(57);
        p.Put16(static_cast<uint16_t>(x)).Put16(static_cast<uint16_t>(y)).Put16(static_cast<uint16_t>(world));
        Dispatch(p);
    }
    // The chat log's lines since the last call, which takes them away: "sender|text|colour".
    static std::vector<std::string> TakeChatLog() {
        V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
        std::vector<std::string> lines;
        for (const TextPageUI::Entry& e : log.Page().GetEntries())
            lines.push_back(e.sender + "|" + e.text + "|" + std::to_string(e.colour));
        log.Clear();
        return lines;
    }
    std::vector<std::string> Violations() {
        std::lock_guard<std::mutex> l(g_rec.mutex);
        return g_rec.violations;
    }

    ManualClock clock{500000};
    std::vector<WiringBytes> sent;
    std::vector<std::string> failures, chat;
    int closes = 0;
    int musicUpdates = 0;
};

TEST_F(EnterWorldWiring, EveryPathTakesWorldBeforeObjects) {
    // Entry: Player, World, Objects, like every other path.
    Enter(120, 340, 0);
    EXPECT_EQ(Tileset::Instance().X(), 120);
    EXPECT_EQ(VRKPlayer::Instance().m_placed.load(), 1);
    EXPECT_EQ(VisualObjectList::Instance().GetOwnObject()->m_id, 1000u);
    EXPECT_EQ(g_rec.entryReverse, 0);

    // Reload: two placements.
    GetGameFlow().enterState = 1;
    GetClientState().inGame = 0;
    Dispatch(Message(46));
    Dispatch(Message(46));
    EXPECT_EQ(GetGameFlow().enterState.load(), 0);
    EXPECT_EQ(musicUpdates, 2) << "area music after each placement";

    // Teleport, in range and out of range (the report and the close, 2.5 s later).
    Teleport(130, 345, 0);
    EXPECT_EQ(GetPlayer().x.load(), 130);
    EXPECT_EQ(Tileset::Instance().Y(), 345);
    const uint64_t before = clock.NowMs64();
    Teleport(3073, 5, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(clock.NowMs64() - before, 2500u);
    EXPECT_EQ(chat.back(), "T98|255");
    EXPECT_EQ(GetPlayer().x.load(), 130) << "a refused teleport moves nothing";

    // The world messages: a speaker in view, a missile each way, status and value.
    {
        VisualObjectList& objects = VisualObjectList::Instance();
        Tileset::Instance().Lock();
        objects.Lock();
        objects.AddObject({2000, 20001, 133, 345});
        objects.Unlock();
        Tileset::Instance().Unlock();
    }
    VRKPacket line = Message(27);
    line.Put8(0).Put8(0).Put32(2000).Put32(0).Put32(0).Put16(5).PutBytes("Guide").Put16(8).PutBytes("[:red]hi");
    Dispatch(line);
    VRKPacket toCell = Message(95);
    toCell.Put32(1000).Put16(135).Put16(345).Put8(1);
    Dispatch(toCell);
    VRKPacket toObject = Message(96);
    toObject.Put32(2000).Put32(1000).Put8(80);
    Dispatch(toObject);
    VRKPacket status = Message(69);
    status.Put32(0).Put16(0).Put16(0).Put32(2000).Put8(0).Put8(9).Put8(3).Put8(1).Put8(2).Put8(3);
    Dispatch(status);
    VRKPacket value = Message(159);
    value.Put16(321).Put32(2000);
    Dispatch(value);
    VRKPacket equipment = Message(19);
    equipment.Put8(0);
    for (int slot = 0; slot < 14; ++slot) {
        equipment.Put32(slot == 0 ? 5001 : 0).Put16(1).Put16(0).Put16(25).Put32(0).Put16(0).Put32(0);
    }
    Dispatch(equipment);

    // A frame and a completed step.
    {
        HeadlessView view(64, 48);
        ASSERT_TRUE(view.Ok());
        EXPECT_FALSE(DrawWorldFrame(Tileset::Instance(), VisualObjectList::Instance()).empty());
    }
    Tileset::Instance().MovePlayer(Tileset::Instance().X() + 1, Tileset::Instance().Y());
    GetTargetFollowState().moveCompletionRequest = 1;
    UpdateTargetFollow();

    EXPECT_TRUE(Violations().empty()) << Violations().front();
    EXPECT_GE(g_rec.worldThenObjects, 5);
    EXPECT_TRUE(failures.empty());
}

TEST_F(EnterWorldWiring, WorldMessagesReachTheObjects) {
    Enter(50, 60, 0);
    VisualObjectList& objects = VisualObjectList::Instance();
    {
        Tileset::Instance().Lock();
        objects.Lock();
        objects.AddObject({2000, 20001, 52, 60});
        objects.Unlock();
        Tileset::Instance().Unlock();
    }
    TakeChatLog();
    VRKPacket line = Message(chatmsg::kWorldLine);
    line.Put8(4).Put8(0).Put32(2000).Put32(0).Put32(0).Put16(5).PutBytes("Guide").Put16(9).PutBytes("[/] ok [:");
    Dispatch(line);
    objects.Lock();
    EXPECT_EQ(objects.Find(2000)->GetTalkText(), "[/] ok [:") << "speech over objects shows as typed";
    ASSERT_NE(objects.Find(2000)->m_actions.Peek(), nullptr);
    EXPECT_EQ(objects.Find(2000)->m_actions.Peek()->kind, ObjectAction::Turn) << "the speaker turns in its turn";
    EXPECT_EQ(objects.Find(2000)->m_actions.Peek()->direction, 4);
    objects.Unlock();
    EXPECT_EQ(TakeChatLog(),
              std::vector<std::string>{"Guide|{Guide}\":\" [/] ok [:|" + std::to_string(chatmsg::kWorldLineColour)});

    // A missile from the guide to the player: added with the local id, the guide turns and
    // queues its attack, the counter moves on.
    const int32_t id = objects.PeekLocalObjectId();
    VRKPacket missile = Message(96);
    missile.Put32(2000).Put32(1000).Put8(70);
    Dispatch(missile);
    objects.Lock();
    ASSERT_NE(objects.Find(static_cast<uint32_t>(id)), nullptr);
    EXPECT_EQ(objects.Find(static_cast<uint32_t>(id))->m_type, objtype::kMissile);
    EXPECT_EQ(objects.Find(2000)->m_direction, 4);
    EXPECT_EQ(objects.Find(2000)->m_actions.GetCount(), 2) << "the speaker's turn, then the attack";
    objects.Unlock();
    EXPECT_EQ(objects.PeekLocalObjectId(), id - 1);

    VRKPacket status = Message(69);
    status.Put32(0).Put16(1).Put16(0).Put32(2000).Put8(0).Put8(9).Put8(3).Put8(1).Put8(2).Put8(3);
    Dispatch(status);
    objects.Lock();
    EXPECT_EQ(objects.Find(2000)->m_kind, 4) << "gated off: the code became 0 (a monster)";
    EXPECT_EQ(objects.Find(2000)->m_relation, 2) << "recoloured hostile";
    objects.Unlock();
}

// An emote (159: the emote, then the id) shows over another character and over the own one (the
// echo of its own request) for eight seconds of frames; a name message's level and the status
// message's standing land where the object information reads them.
TEST_F(EnterWorldWiring, EmotesLevelsAndStandingReachTheObjects) {
    Enter(50, 60, 0);
    VisualObjectList& objects = VisualObjectList::Instance();
    {
        Tileset::Instance().Lock();
        objects.Lock();
        objects.AddObject({4001, 10012, 52, 60});
        objects.Unlock();
        Tileset::Instance().Unlock();
    }
    VRKPacket hers = Message(159);
    hers.Put16(17).Put32(4001);
    Dispatch(hers);
    VRKPacket own = Message(159);
    own.Put16(136).Put32(1000);
    Dispatch(own);
    VRKPacket name = Message(152);
    name.Put32(4001).Put16(4).PutBytes("Mira").Put32(0xFFFFFF).Put16(0).Put16(9).PutBytes("Wayfarers").Put32(0xC8C8C8);
    name.Put16(12);
    Dispatch(name);
    VRKPacket status = Message(69);
    status.Put32(0).Put16(0).Put16(0).Put32(4001).Put8(0).Put8(0).Put8(1).Put8(100).Put8(255).Put8(255);
    Dispatch(status);
    const int32_t ticks = 8 * TickTimer::Instance().GetRate();
    objects.Lock();
    EXPECT_EQ(objects.Find(4001)->m_emoteIndex, 17);
    EXPECT_EQ(objects.Find(4001)->m_emoteTicks, ticks);
    EXPECT_EQ(objects.GetOwnObject()->m_emoteIndex, 136);
    EXPECT_EQ(objects.GetOwnObject()->m_emoteTicks, ticks);
    EXPECT_EQ(objects.Find(4001)->m_level, 12);
    EXPECT_EQ(objects.Find(4001)->m_friendlyKind, 2) << "relation code 1: an NPC's standing";
    objects.Unlock();
}

TEST_F(EnterWorldWiring, ShortMessagesChangeNothing) {
    Enter(50, 60, 0);
    const int32_t countBefore = VisualObjectList::Instance().Count();
    const std::vector<WiringBytes> cases = {
        {0, 27, 1, 0, 0}, {0, 19, 0, 0, 0, 0, 1}, {0, 95, 0, 0, 3, 232}, {0, 96, 0, 0, 3, 232, 0}, {0, 69, 0},
        {0, 159, 1},      {0, 57, 0, 1}};
    for (const WiringBytes& b : cases) {
        VRKPacket p(b.data(), b.size());
        ProcessPacket(p);
    }
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), cases.size());
    EXPECT_EQ(VisualObjectList::Instance().Count(), countBefore);
    EXPECT_EQ(GetPlayer().x.load(), 50);
    EXPECT_EQ(closes, 0);
}

// A spell effect (64) enters the objects under the next id of the program's own, with the
// message's place, caster, target, effect value and linked id, light 0, health 100 and direction 2.
TEST_F(EnterWorldWiring, AnEffectMessageAddsTheEffect) {
    Enter(50, 60, 0);
    VisualObjectList& objects = VisualObjectList::Instance();
    const int32_t id = objects.PeekLocalObjectId();
    Dispatch(EncodeSpellEffect({30001, 52, 61, 2000, 1000, 9, 31}));
    {
        ObjectsHold held(objects);
        const VRKObject* effect = objects.Find(static_cast<uint32_t>(id));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->m_type, 30001);
        EXPECT_EQ(effect->m_viewX, 2);
        EXPECT_EQ(effect->m_viewY, 1);
        EXPECT_EQ(effect->m_sourceId, 2000u);
        EXPECT_EQ(effect->m_targetId, 1000u);
        EXPECT_EQ(effect->m_effectArg, 9u);
        EXPECT_EQ(effect->m_linkedId, 31u);
        EXPECT_EQ(effect->m_light, 0);
        EXPECT_EQ(effect->m_healthPercent, 100);
        EXPECT_EQ(effect->m_direction, 2);
    }
    EXPECT_EQ(objects.PeekLocalObjectId(), id - 1);

    // A short one and a type that is no effect change nothing.
    const int32_t count = objects.Count();
    VRKPacket cut = EncodeSpellEffect({30001, 52, 61, 2000, 1000, 9, 31});
    VRKPacket shortened(cut.Data(), cut.Size() - 1);
    ProcessPacket(shortened);
    Dispatch(EncodeSpellEffect({20001, 52, 61, 2000, 1000, 9, 31}));
    EXPECT_EQ(objects.Count(), count);
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 1u);
}

// With SERAPH_ANIMATION on, a character of a seraph appearance arrives as its decoration, which
// stands for it under its id; one already in view stays as it is; with the option off it is placed
// at once.
TEST_F(EnterWorldWiring, CharactersArriveAsSeraphsWhileTheOptionIsOn) {
    Enter(50, 60, 0);
    VisualObjectList& objects = VisualObjectList::Instance();
    const auto character = [](uint32_t id, uint16_t x, uint16_t appearance) {
        CharacterMessage m;
        m.id = id;
        m.x = x;
        m.y = 61;
        m.type = 10012;
        m.health = 90;
        m.appearance = appearance;
        return EncodeCharacter(m);
    };
    const int32_t id = objects.PeekLocalObjectId();
    Dispatch(character(3000, 53, 2));
    {
        ObjectsHold held(objects);
        const VRKObject* arrival = objects.Find(static_cast<uint32_t>(id));
        ASSERT_NE(arrival, nullptr);
        EXPECT_EQ(arrival->m_type, 30130) << "the dark seraph of a woman";
        EXPECT_EQ(arrival->m_serverId, 3000u);
        EXPECT_EQ(arrival->m_effectValue, 10012u) << "what it becomes";
        EXPECT_EQ(arrival->m_viewX, 3);
        EXPECT_EQ(objects.Find(3000), nullptr) << "the character comes with the end of the arrival";
    }

    Dispatch(character(3001, 54, 0));
    const int32_t count = objects.Count();
    Dispatch(character(3001, 55, 1));
    {
        ObjectsHold held(objects);
        ASSERT_NE(objects.Find(3001), nullptr);
        EXPECT_EQ(objects.Find(3001)->m_status, objmsg::kCharacterStatus) << "a character in view stays one";
        EXPECT_EQ(objects.Count(), count) << "no arrival for a character in view";
    }

    CharacterOptions::Instance().SetSeraphAnimation(0);
    Dispatch(character(3002, 56, 1));
    CharacterOptions::Instance().SetSeraphAnimation(1);
    ObjectsHold held(objects);
    ASSERT_NE(objects.Find(3002), nullptr);
    EXPECT_EQ(objects.Find(3002)->m_type, 10012);
    EXPECT_EQ(objects.Count(), count + 1);
}

// The own character's first message 98 with a seraph appearance puts its transformation form on
// its cell (the own figure waits for it) and plays the sound "Seraph"; the objects' reset at the
// next entry releases the sound.
TEST_F(EnterWorldWiring, TheOwnCharacterArrivesAsASeraph) {
    Enter(50, 60, 0);
    ReleaseSeraphSound();
    GetGameFlow().ownPositionTaken = false;
    VisualObjectList& objects = VisualObjectList::Instance();
    const int32_t id = objects.PeekLocalObjectId();
    CharacterMessage own;
    own.id = 1000;
    own.x = 50;
    own.y = 60;
    own.type = 10011;
    own.appearance = 1;
    Dispatch(EncodeCharacter(own));
    {
        ObjectsHold held(objects);
        const VRKObject* form = objects.Find(static_cast<uint32_t>(id));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->m_type, 30128);
        EXPECT_EQ(form->m_viewX, 0);
        EXPECT_FALSE(g_boOwnFigureVisible.load()) << "the own figure shows when the form has run far enough";
    }
    EXPECT_TRUE(SeraphSound().IsLoaded());

    {
        ObjectsHold held(objects);
        objects.Reset();
    }
    EXPECT_FALSE(SeraphSound().IsLoaded()) << "released with the skins";
    g_boOwnFigureVisible = true;
}

// Combat mode (message 198 with a non-zero second field) turns the attack-range ring red, and
// leaving it white again; a message whose second field is 0 changes nothing.
TEST_F(EnterWorldWiring, CombatModeColoursTheRangeRing) {
    Global& g = Global::GetInstance();
    const int width = g.GetClientWidth(), height = g.GetClientHeight();
    g.SetViewSize(1600, 800);  // the ring is recoloured only on a view of the reference size
    Tileset& tiles = Tileset::Instance();
    const std::vector<RangeEllipsePoint> before = tiles.CopyRangeEllipse();
    tiles.SetRangeEllipse({{10, 20, 0xFFFF, 64}, {30, 40, 0xFFFF, 32}});
    const auto colours = [&] {
        std::vector<uint16_t> c;
        for (const RangeEllipsePoint& p : tiles.CopyRangeEllipse()) c.push_back(p.colour);
        return c;
    };
    const auto combat = [](uint32_t a, uint32_t b) {
        VRKPacket p = Message(198);
        p.Put32(a).Put32(b);
        return p;
    };
    const uint16_t red = Tileset::RgbToPixel(0x0000FF), white = Tileset::RgbToPixel(0xFFFFFF);
    Dispatch(combat(1, 1));
    EXPECT_EQ(colours(), (std::vector<uint16_t>{red, red}));
    EXPECT_EQ(VRKPlayer::Instance().m_combatMode.load(), 1);
    Dispatch(combat(0, 0));
    EXPECT_EQ(colours(), (std::vector<uint16_t>{red, red})) << "ignored without its second field";
    Dispatch(combat(0, 1));
    EXPECT_EQ(colours(), (std::vector<uint16_t>{white, white}));
    EXPECT_EQ(VRKPlayer::Instance().m_combatMode.load(), 0);
    tiles.SetRangeEllipse(before);
    g.SetViewSize(width, height);
}

// Entering the world shows the whole view again, whatever part of it was shown before.
TEST_F(EnterWorldWiring, EnteringTheWorldShowsTheWholeView) {
    Global& g = Global::GetInstance();
    const int width = g.GetClientWidth(), height = g.GetClientHeight();
    g.SetViewSize(640, 480);  // 20 x 30 cells
    Tileset& tiles = Tileset::Instance();
    SizeMapView(tiles, 20, 30);
    tiles.SetViewWindow(10, 12);
    ASSERT_EQ(std::tuple(tiles.GetShownTilesX(), tiles.GetShownTilesY()), std::tuple(int8_t(11), int8_t(13)));
    Enter(120, 340, 0);
    EXPECT_EQ(std::tuple(tiles.GetShownTilesX(), tiles.GetShownTilesY()), std::tuple(int8_t(21), int8_t(31)));
    const VisualObjectList& objects = VisualObjectList::Instance();
    EXPECT_EQ(std::tuple(int(objects.HalfRangeX()), int(objects.HalfRangeY())), std::tuple(21 / 2 + 1, 31 / 2 + 1));
    g.SetViewSize(width, height);
}

TEST_F(EnterWorldWiring, CharacterScreensSetTheOwnObjectsType) {
    const auto& setType = GetCharacterScreenHooks().setOwnObjectType;
    ASSERT_TRUE(setType);
    VisualObjectList& objects = VisualObjectList::Instance();
    for (int16_t type : {int16_t(10012), int16_t(10011), int16_t(10077)}) {
        setType(type);
        objects.Lock();
        EXPECT_EQ(objects.GetOwnObject()->m_type, static_cast<uint16_t>(type));
        objects.Unlock();
    }
}

}  // namespace

namespace {

// The answer to a character switch takes the old character's world away before the new one is
// asked for: nothing of it is ticked or heard while the new character enters.
TEST_F(EnterWorldWiring, ACharacterSwitchRemovesTheOldWorldsObjects) {
    Enter(50, 60, 0);
    static int s_switchSounds = 0;
    s_switchSounds = 0;
    const WorldSoundHooks before = GetWorldSoundHooks();
    WorldSoundHooks sounds;
    sounds.play = [](void*, int) { ++s_switchSounds; };
    sounds.release = [](void* p) { delete static_cast<int*>(p); };
    sounds.byId = [](uint16_t id) -> void* { return new int(id); };
    sounds.copy = [](void* p) -> void* { return new int(*static_cast<int*>(p)); };
    SetWorldSoundHooks(sounds);
    VisualObjectList& objects = VisualObjectList::Instance();
    {
        Tileset::Instance().Lock();
        objects.Lock();
        objects.AddObject({2000, 20001, 52, 60});
        objects.AddObject({2001, 20001, 48, 61});
        VRKObject* dying = objects.Find(2001);
        dying->m_dying = 1;
        dying->m_dyingType = 25001;
        dying->m_dyingTime = objects.Now() - 1000;  // due to fall at the next tick
        dying->m_dyingSounds[0].SetFromId(7);
        dying->m_dyingSounds[1].SetFromId(7);
        objects.Unlock();
        Tileset::Instance().Unlock();
    }
    ASSERT_GE(objects.Count(), 2);
    CharacterListReply list;
    list.entries.resize(2);
    list.entries[0].name = "Ann";
    list.entries[1].name = "Bob";
    AccountCharacters::Instance().SetList(list);
    AccountCharacters::Instance().SetSwitchIndex(1);
    sent.clear();

    VRKPacket answer = Message(38);
    answer.Put8(0);
    Dispatch(answer);
    EXPECT_EQ(objects.Count(), 0);
    EXPECT_EQ(objects.Find(2000), nullptr);
    EXPECT_EQ(objects.Find(2001), nullptr);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][1], 13) << "the new character is asked for after the removal";
    // The game thread's next tick finds nothing of the old world to finish.
    objects.Lock();
    objects.UpdateObjectTimers();
    objects.Unlock();
    EXPECT_EQ(s_switchSounds, 0) << "no death sound of the old world";

    SetWorldSoundHooks(before);
    AccountCharacters::Instance().Clear();
    GetGameFlow().worldReload = 0;
    GetGameFlow().reentryMark = false;
}

// The own position from the server: each step moves the view one tile (a step not yet committed
// by the walk step is committed first), a far one jumps, and the objects follow.
// A teleport while talking to a character leaves the conversation: the target frame's object
// (the selected target and the object of the talk) goes with it. Without a conversation the
// selected target stays.
TEST_F(EnterWorldWiring, ATeleportDuringAConversationClearsTheSelectedTarget) {
    Enter(50, 60, 0);
    struct Case {
        bool talking;
        int32_t selectedAfter, actionAfter;
    } cases[] = {{true, 0, 0}, {false, 501, 502}};
    for (const Case& c : cases) {
        ConversationPartner::Clear();
        if (c.talking) ConversationPartner::Set({502, 52, 60, 0, 1});
        CurrentTargetId = 501;
        ActionTargetId = 502;
        Teleport(70, 80, 0);
        EXPECT_EQ(GetPlayer().x.load(), 70);
        EXPECT_EQ(CurrentTargetId.load(), c.selectedAfter) << (c.talking ? "talking" : "not talking");
        EXPECT_EQ(ActionTargetId.load(), c.actionAfter) << (c.talking ? "talking" : "not talking");
    }
    CurrentTargetId = 0;
    ActionTargetId = 0;
    ConversationPartner::Clear();
}

// Message 97: kind 1 is the game-master flag, kind 2 the any-object switch of the unit position
// query; other kinds change nothing.
TEST_F(EnterWorldWiring, MessageNinetySevenSetsTheGameMasterFlagAndTheAnyObjectSwitch) {
    Enter(50, 60, 0);
    GetPlayer().gameMaster = false;
    VRKPlayer::Set(VRKPlayer::Instance().m_targetAnyObject, 0);
    struct Case {
        uint8_t kind, value;
        bool gameMaster, anyObject;
    } cases[] = {{2, 1, false, true}, {1, 1, true, true}, {3, 0, true, true},
                 {2, 0, true, false}, {2, 7, true, true}, {1, 0, false, true}};
    for (const Case& c : cases) {
        VRKPacket p = Message(97);
        p.Put8(c.kind).Put8(c.value);
        Dispatch(p);
        const std::string what = "kind " + std::to_string(c.kind) + ", value " + std::to_string(c.value);
        EXPECT_EQ(GetPlayer().gameMaster.load(), c.gameMaster) << what;
        EXPECT_EQ(VRKPlayer::Get(VRKPlayer::Instance().m_targetAnyObject) != 0, c.anyObject) << what;
    }
    GetPlayer().gameMaster = false;
    VRKPlayer::Set(VRKPlayer::Instance().m_targetAnyObject, 0);
}

TEST_F(EnterWorldWiring, PositionMessagesMoveTheViewAndTheObjects) {
    Enter(50, 60, 0);
    Tileset& tiles = Tileset::Instance();
    VisualObjectList& objects = VisualObjectList::Instance();
    {
        WorldHold world(tiles);
        ObjectsHold held(objects);
        objects.AddObject({2000, 20001, 55, 60});
    }
    const auto position = [](uint16_t id, int16_t x, int16_t y) {
        VRKPacket p = Message(id);
        p.Put16(uint16_t(x)).Put16(uint16_t(y));
        return p;
    };
    Dispatch(position(9, 51, 60));
    EXPECT_EQ(tiles.X(), 51);
    EXPECT_EQ(GetWalkState().originX.load(), 51) << "the walk-to-target origin is the new tile";
    EXPECT_EQ(tiles.Scrolling(), 1) << "prepared, waiting for the walk step";
    Dispatch(position(9, 52, 60));
    EXPECT_EQ(tiles.X(), 52);
    EXPECT_EQ(VRKPlayer::Instance().m_x.load(), 52);
    UpdateTargetFollow();
    EXPECT_EQ(tiles.Scrolling(), 0) << "committed by the walk step";
    {
        ObjectsHold held(objects);
        ASSERT_NE(objects.Find(2000), nullptr);
        EXPECT_EQ(objects.Find(2000)->m_viewX, 3);
        EXPECT_EQ(objects.GetOwnObject()->m_direction, 6);
    }
    const uint32_t jumps = tiles.Jumps();
    sent.clear();
    Dispatch(position(1, 80, 90));
    EXPECT_EQ(tiles.Jumps(), jumps + 1);
    EXPECT_EQ(tiles.X(), 80);
    EXPECT_EQ(GetPlayer().y.load(), 90);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (WiringBytes{0x00, 0x3C}));
    EXPECT_TRUE(Violations().empty()) << Violations().front();
}

// Objects that arrive while a step of the own character waits for the walk step, and local
// objects that the step brings onto the range's edge, stand on their own cells once the step is
// committed, whichever path commits it (the walk step, or the next step's message).
TEST_F(EnterWorldWiring, ObjectsArrivingDuringAStepStandOnTheirCells) {
    Tileset& tiles = Tileset::Instance();
    SizeMapView(tiles, 20, 30);
    VisualObjectList& objects = VisualObjectList::Instance();
    for (uint16_t type : {214, 215}) objects.GetGraphic(objtables::ItemGraphicId(type));
    Enter(50, 60, 0);
    const int range = objects.ObjectRangeX();
    {
        ObjectsHold held(objects);
        objects.AddLocalObject(int16_t(50 + range), 60, 0, 0, 214, 0);      // reaches the edge after one step
        objects.AddLocalObject(int16_t(50 + range + 2), 61, 0, 0, 215, 0);  // after three
    }
    const auto step = [](int16_t x) {
        VRKPacket p = Message(9);
        p.Put16(uint16_t(x)).Put16(60);
        Dispatch(p);
    };
    const auto arrive = [](uint32_t id, uint16_t x, uint16_t y) {
        VRKPacket p = Message(10004);
        p.Put16(x).Put16(y).Put16(20212).Put32(id).Put8(4).Put8(0).Put8(0).Put8(100).Put8(255).Put8(255);
        Dispatch(p);
    };
    // The view x and map x of the object of a type or id, or (-99, -99) when it is not in the list.
    const auto at = [&](uint32_t id, uint16_t type) {
        ObjectsHold held(objects);
        const VRKObject* o = objects.Find(id);
        if (!o)
            for (const LocalObject& r : objects.LocalObjects())
                if (r.type == type) o = objects.Find(uint32_t(int32_t(r.id)));
        return o ? std::make_pair(int(o->m_viewX), int(o->m_mapX)) : std::make_pair(-99, -99);
    };
    step(51);
    arrive(2101, 55, 60);
    UpdateTargetFollow();
    EXPECT_EQ(at(2101, 0), std::make_pair(4, 55)) << "committed by the walk step";
    EXPECT_EQ(at(0, 214), std::make_pair(range - 1, 50 + range)) << "on the edge ahead";

    step(52);
    arrive(2102, 50, 62);
    step(53);  // commits the step to 52
    arrive(2103, 60, 59);
    GetTargetFollowState().moveCountdown = 0;  // the frames of the first step have passed
    UpdateTargetFollow();
    EXPECT_EQ(at(2101, 0), std::make_pair(2, 55));
    EXPECT_EQ(at(2102, 0), std::make_pair(-3, 50));
    EXPECT_EQ(at(2103, 0), std::make_pair(7, 60));
    EXPECT_EQ(at(0, 214), std::make_pair(range - 3, 50 + range));
    EXPECT_EQ(at(0, 215), std::make_pair(range - 1, 52 + range));
    {
        ObjectsHold held(objects);
        EXPECT_EQ(objects.CentreX(), 53);
    }
}

// A bow in the equipment message (19, its flag byte set): the cursor over a hostile unit is the
// bow, and a click sends the attack (24) at once instead of walking up to the unit; equipment
// without the flag gives the sword cursor and the walk again. Through the items family's handler,
// the program's cursor hooks and world actions.
TEST_F(EnterWorldWiring, WithABowTheCursorIsTheBowAndAClickShootsAtOnce) {
    RecordingComm comm;
    ASSERT_TRUE(comm.connected);
    startup::InstallInterfaceMessages(
        [](uint16_t id, MessageHandler h) { PacketDispatcher::Instance().Register(id, h); });
    SizeViewAsTheLoader();
    Enter(120, 340, 0);
    VisualObjectList& objects = VisualObjectList::Instance();
    {
        WorldHold world(Tileset::Instance());
        ObjectsHold held(objects);
        ASSERT_TRUE(objects.AddObject({3001, 20001, 123, 341}));
        // No skins here: the unit gets the size of the own character's figure.
        VRKObject& unit = *objects.Find(3001);
        unit.m_extentLeft = 1, unit.m_extentRight = 0, unit.m_extentUp = 7, unit.m_extentDown = 2;
        objects.MarkHostile(3001);
        objects.RebuildPickGrids();
    }
    // The pointer on the middle of one of the unit's cells.
    int32_t px = -1, py = -1;
    for (int32_t cy = 0; cy < 64 && px < 0; ++cy)
        for (int32_t cx = 0; cx < 64 && px < 0; ++cx)
            if (g_pickIdGrid.At(cx, cy) == 3001u && g_pickClassGrid.At(cx, cy) == 2)
                px = cx * 32 - 16, py = cy * 16 + 16;
    ASSERT_GE(px, 0) << "the unit claims no cell";

    startup::WireInput();
    CV2Sprite sprites[MouseCursor::kTableSize];
    CV2Sprite* table[MouseCursor::kTableSize] = {};
    for (int i = 0; i < MouseCursor::kTableSize; ++i) table[i] = &sprites[i];
    MouseCursor::SetTable(table, table);
    MouseCursor::DrawHooks draw = MouseCursor::GetDrawHooks();
    draw.ready = nullptr;  // the game files' cursors stand in the table above
    MouseCursor::SetDrawHooks(draw);
    Mouse::SetPointerInside(true);
    qyx::platform::ResetInputState(true, true);
    const auto cursor = [&] {
        MouseCursor::Choice c;
        if (!MouseCursor::Instance().Choose(px, py, 1024, 768, c)) return -1;
        for (int i = 0; i < MouseCursor::kTableSize; ++i)
            if (c.sprite == &sprites[i]) return i;
        return -2;
    };
    const auto equipment = [](uint8_t flag) {
        VRKPacket p = Message(19);
        p.Put8(flag);
        for (size_t i = 0; i < 14; ++i) {
            const bool weapon = i == 0;
            p.Put32(weapon ? 5002 : 0).Put16(weapon ? 150 : 0).Put16(0).Put16(1).Put32(0);
            const std::string name = weapon ? (flag ? "Hunting Bow" : "Short Sword") : "";
            p.Put16(uint16_t(name.size())).PutBytes(name).Put32(0);
        }
        return p;
    };
    ManualClock mouseClock(60'000);
    Mouse::SetClock(&mouseClock);
    Mouse::Reset();
    Mouse::SampleButtons({false, false, false, false}, mouseClock.NowMs());
    const auto click = [&] {
        Mouse::SetPosition(px, py);
        mouseClock.Advance(1000);
        Mouse::SampleButtons({true, false, false, false}, mouseClock.NowMs());
        mouseClock.Advance(20);
        Mouse::SampleButtons({false, false, false, false}, mouseClock.NowMs());
        ProcessMouseActions();
        mouseClock.Advance(1000);
        Mouse::SampleButtons({false, false, false, false}, mouseClock.NowMs());
    };

    Dispatch(equipment(1));
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);
    EXPECT_EQ(cursor(), MouseCursor::kBow);
    click();
    EXPECT_EQ(comm.Count(24), 1u) << "the shot goes at once";
    {
        std::lock_guard<std::mutex> l(comm.mutex);
        ASSERT_FALSE(comm.sent.empty());
        const nettest::Sent& shot = comm.sent.back();
        EXPECT_EQ(shot.id, 24);
        EXPECT_EQ(shot.payload, (std::vector<uint8_t>{0, 123, 1, 0x55, 0, 0, 0x0B, 0xB9})) << "the unit's cell and id";
    }
    EXPECT_EQ(GetTargetFollowState().chase.load(), 0) << "no walk up to the unit";

    Dispatch(equipment(0));
    EXPECT_EQ(cursor(), MouseCursor::kSword);
    ActionTargetId = 0;
    click();
    EXPECT_EQ(comm.Count(24), 1u) << "a melee attacker walks up first";
    EXPECT_EQ(GetTargetFollowState().chase.load(), 1);

    Mouse::Reset();
    Mouse::SetClock(nullptr);
    Mouse::SetPointerInside(false);
    MouseCursor::SetTable(nullptr, nullptr);
    MouseCursor::SetDrawHooks({});
    SetWorldActionEnv(nullptr);
    ResetWorldActions();
    ActionTargetId = 0;
    CurrentTargetId = 0;
    for (auto& slot : EquippedItems::Instance().Slots()) slot.reset();
    VRKPlayer::Set(VRKPlayer::Instance().m_rangedAttack, 0);
    SizePickGrids(0);
}

// With GRAPHIC/LOCK_TARGET on, a double click on a unit locks it. While another unit is selected
// (here by a spell cast on it) the locked one is drawn in the locked target's colour (150), the
// selected one in the colour of its health; when the lock is the selection, in its health colour.
TEST_F(EnterWorldWiring, TheLockedTargetIsDrawnInItsOwnColourWhileAnotherIsSelected) {
    RecordingComm comm;
    ASSERT_TRUE(comm.connected);
    SizeViewAsTheLoader();
    Enter(120, 340, 0);

    class Skin : public BasicSprite {
        void Draw(int, int, int, int, uint8_t, const RECT*, uint8_t, uint8_t, DDrawSurface*, uint8_t,
                  const SpriteSubject*, const Sprite3D*) override {}
    };
    constexpr int kSlot = 300;
    constexpr uint32_t kLocked = 3001, kOther = 3002;
    VisualObjectList& objects = VisualObjectList::Instance();
    {
        WorldHold world(Tileset::Instance());
        ObjectsHold held(objects);
        objects.Skin(kSlot) = new Skin;
        objects.SkinLoaded(kSlot) = 1;
        for (const auto& [id, x, health] : {std::tuple{kLocked, 123, 40}, std::tuple{kOther, 117, 70}}) {
            ASSERT_TRUE(objects.AddObject({id, 20001, x, 341}));
            VRKObject& unit = *objects.Find(id);
            unit.m_extentLeft = 1, unit.m_extentRight = 0, unit.m_extentUp = 7, unit.m_extentDown = 2;
            unit.m_skinIndex = kSlot;
            unit.m_healthPercent = uint8_t(health);
            objects.MarkHostile(id);
        }
        objects.RebuildPickGrids();
    }
    // The pointer on the middle of one of a unit's cells.
    const auto pointAt = [](uint32_t id) {
        for (int32_t cy = 0; cy < 64; ++cy)
            for (int32_t cx = 0; cx < 64; ++cx)
                if (g_pickIdGrid.At(cx, cy) == id && g_pickClassGrid.At(cx, cy) == 2)
                    return std::pair{cx * 32 - 16, cy * 16 + 16};
        return std::pair{-1, -1};
    };
    const auto [lx, ly] = pointAt(kLocked);
    const auto [ox, oy] = pointAt(kOther);
    ASSERT_GE(lx, 0) << "the unit to lock claims no cell";
    ASSERT_GE(ox, 0) << "the other unit claims no cell";

    startup::WireInput();
    Mouse::SetPointerInside(true);
    qyx::platform::ResetInputState(true, true);
    ManualClock mouseClock(60'000);
    Mouse::SetClock(&mouseClock);
    Mouse::Reset();
    Mouse::SampleButtons({false, false, false, false}, mouseClock.NowMs());
    const auto press = [&] {
        mouseClock.Advance(20);
        Mouse::SampleButtons({true, false, false, false}, mouseClock.NowMs());
        mouseClock.Advance(20);
        Mouse::SampleButtons({false, false, false, false}, mouseClock.NowMs());
    };
    const auto pass = [&] {
        ProcessMouseActions();
        mouseClock.Advance(1000);
        Mouse::SampleButtons({false, false, false, false}, mouseClock.NowMs());
    };
    struct Drawn {
        bool highlighted = false;
        uint8_t tint = 0;
    };
    struct Recorder : ObjectPassObserver {
        std::map<uint32_t, Drawn> units;
        void Skin(uint32_t id, const char*, int32_t, int, int, int, int, int, bool hl, uint8_t tint, bool) override {
            units[id] = {hl, tint};
        }
    };
    const auto frame = [&] {
        Recorder rec;
        SetObjectPassObserver(&rec);
        {
            ObjectsHold held(objects);
            objects.SortForDrawing();
            objects.DrawObjects(0, 0, false, nullptr, true, false, false);
        }
        SetObjectPassObserver(nullptr);
        return rec.units;
    };
    // "Lock target" ticked in the options window's combat rows.
    CharacterOptions& options = CharacterOptions::Instance();
    const uint8_t lockBefore = options.GetLockTarget() ? 1 : 0;
    options.SetLockTarget(0);
    const bool newSelectionBefore = options.GetNewSelectionMode();
    options.SetNewSelectionMode(0);  // the skins draw the selection outline
    const auto tickLockTarget = [] {
        for (const options::Row& row : options::RowsOf(options::kCombat))
            if (row.label == 904) row.action();
    };
    tickLockTarget();
    ASSERT_TRUE(options.GetLockTarget());

    // The double click locks the unit: it is the selected target as well.
    Mouse::SetPosition(lx, ly);
    press();
    press();
    pass();
    std::map<uint32_t, Drawn> drawn = frame();
    EXPECT_TRUE(drawn[kLocked].highlighted);
    EXPECT_EQ(drawn[kLocked].tint, 40);
    EXPECT_FALSE(drawn[kOther].highlighted);

    // A spell cast on the other unit selects it; the lock stays.
    const int32_t pickModeBefore = VRKPlayer::Get(VRKPlayer::Instance().m_relationMode);
    spellbook::SpellInfo spell;
    spell.id = 101;
    spell.targetKind = 0;
    V3_SpellDlg::GetInstance().CastSpell(spell, false, false);
    ASSERT_TRUE(V3_SpellDlg::GetInstance().IsAwaitingTarget());
    Mouse::SetPosition(ox, oy);
    pass();  // the pointer comes over the unit
    press();
    pass();
    EXPECT_FALSE(V3_SpellDlg::GetInstance().IsAwaitingTarget());
    EXPECT_EQ(comm.Count(32), 1u) << "the cast on the other unit";
    drawn = frame();
    EXPECT_TRUE(drawn[kLocked].highlighted);
    EXPECT_EQ(drawn[kLocked].tint, 150) << "the locked target's colour";
    EXPECT_TRUE(drawn[kOther].highlighted);
    EXPECT_EQ(drawn[kOther].tint, 70);

    // Ticked off, the lock goes with the selection.
    tickLockTarget();
    ASSERT_FALSE(options.GetLockTarget());
    drawn = frame();
    EXPECT_FALSE(drawn[kLocked].highlighted);
    EXPECT_EQ(drawn[kLocked].tint, 0);

    options.SetLockTarget(lockBefore);
    options.SetNewSelectionMode(newSelectionBefore ? 1 : 0);
    VRKPlayer::Set(VRKPlayer::Instance().m_relationMode, pickModeBefore);
    Mouse::Reset();
    Mouse::SetClock(nullptr);
    Mouse::SetPointerInside(false);
    SetWorldActionEnv(nullptr);
    ResetWorldActions();
    {
        ObjectsHold held(objects);
        objects.ReleaseSkinSlot(kSlot, true);
    }
    SizePickGrids(0);
}

// The area music and ambience follow every change of the own tile: each step of a walk, a far move
// and a teleport, through the program's own game music (not a stand-in of the wiring's options).
// The map's codes here: music 2 from x 125 on (1 west of it), ambience 1 from y 342 on.
TEST_F(EnterWorldWiring, AreaMusicAndAmbienceFollowEveryOwnMove) {
    startup::UnwireWorldEntry();
    startup::WorldEntryOptions options;
    options.closeWithoutLogout = [this] { ++closes; };
    options.clock = &clock;
    startup::WireWorldEntry(options);
    const SoundServices saved = GetSoundServices();
    SoundServices sound = saved;
    sound.getMuted = [] { return false; };
    sound.fileExists = [](const std::string&) { return false; };
    sound.playerTile = [](int& x, int& y) {
        x = VRKPlayer::Instance().m_x.load();
        y = VRKPlayer::Instance().m_y.load();
        return true;
    };
    sound.musicArea = [](int x, int) { return x >= 125 ? 2 : 1; };
    sound.ambienceArea = [](int, int y) { return y >= 342 ? 1 : 0; };
    SetSoundServices(sound);
    GameMusic& music = GameMusic::Instance();
    music.StopAll();

    Enter(120, 340, 0);
    const auto position = [](uint16_t id, int16_t x, int16_t y) {
        VRKPacket p = Message(id);
        p.Put16(uint16_t(x)).Put16(uint16_t(y));
        return p;
    };
    struct Move {
        uint16_t id;
        int16_t x, y;
        int music, ambience;
    };
    const Move walk[] = {
        {9, 121, 340, 1, 0},  {9, 122, 340, 1, 0}, {9, 123, 340, 1, 0},
        {9, 124, 340, 1, 0},  {9, 125, 340, 2, 0},  // over the music border
        {9, 125, 341, 2, 0},  {9, 125, 342, 2, 1},  // into the ambience
        {9, 124, 343, 1, 1},                        // back over the music border, diagonally
        {1, 130, 330, 2, 0},                        // a far move
        {57, 100, 350, 1, 1},                       // a teleport
    };
    for (const Move& m : walk) {
        if (m.id == 57) {
            Teleport(m.x, m.y, 0);
        } else {
            Dispatch(position(m.id, m.x, m.y));
            UpdateTargetFollow();
        }
        EXPECT_EQ(VRKPlayer::Instance().m_x.load(), m.x);
        EXPECT_EQ(music.GetCurrentMusic(), m.music) << "message " << m.id << " to " << m.x << "," << m.y;
        EXPECT_EQ(music.GetCurrentAmbience(), m.ambience) << "message " << m.id << " to " << m.x << "," << m.y;
    }
    music.StopAll();
    SetSoundServices(saved);
    EXPECT_TRUE(Violations().empty()) << Violations().front();
}

}  // namespace

namespace {

// The enter-game reply ends with the winter flag and the game clock (day before week): both take
// effect at entry, before any clock message; a reply without them leaves both alone, and one cut
// inside them is dropped whole.
TEST_F(EnterWorldWiring, TheEnterGameReplySetsWinterAndTheClock) {
    struct Restore {
        ~Restore() {
            g_boWinterMode = false;
            NTime::Instance().Set({});
        }
    } restore;
    g_boWinterMode = false;
    NTime::Instance().Set({});
    const auto reply = [](std::vector<uint8_t> tail) {
        VRKPacket p = Message(13);
        p.Put32(0).Put32(1000).Put16(50).Put16(60).Put16(0).Put32(0).Put32(900);
        for (uint8_t b : tail) p.Put8(b);
        return p;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> tail;
        bool winter;
        NTime::Value clock;
    } cases[] = {
        {"winter at dusk",
         {1, 10, 30, 19, 3, 2, 5, 0x03, 0x2C},
         true,
         {.second = 10, .minute = 30, .hour = 19, .day = 3, .week = 2, .month = 5, .year = 812}},
        {"no tail keeps both",
         {},
         true,
         {.second = 10, .minute = 30, .hour = 19, .day = 3, .week = 2, .month = 5, .year = 812}},
        {"a tail cut inside the clock takes the winter flag and keeps the time",
         {0, 1, 2, 3, 4},
         false,
         {.second = 10, .minute = 30, .hour = 19, .day = 3, .week = 2, .month = 5, .year = 812}},
        {"summer morning",
         {0, 0, 15, 6, 1, 3, 11, 0, 7},
         false,
         {.second = 0, .minute = 15, .hour = 6, .day = 1, .week = 3, .month = 11, .year = 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dispatch(reply(c.tail));
        JoinEntergamePart2Thread();
        EXPECT_EQ(g_boWinterMode.load(), c.winter);
        const NTime::Value now = NTime::Instance().Get();
        EXPECT_EQ(std::vector<int>({now.second, now.minute, now.hour, now.day, now.week, int(now.month), now.year}),
                  std::vector<int>({c.clock.second, c.clock.minute, c.clock.hour, c.clock.day, c.clock.week,
                                    int(c.clock.month), c.clock.year}));
    }
    NTime::LightInputs white;
    EXPECT_EQ(NTime::Instance().ChooseAmbient(white, {}), (AmbientColour{31, 22, 14})) << "6:15 is dawn, not night";
}

// The clock message (45) sets the game clock, the week before the day of the week, each field
// reduced into its range; one cut short or without fields is dropped whole and the clock keeps
// its time.
TEST_F(EnterWorldWiring, TheClockMessageSetsTheGameClock) {
    struct Restore {
        ~Restore() { NTime::Instance().Set({}); }
    } restore;
    NTime::Instance().Set({});
    Enter(50, 60, 0);
    const auto clockOf = [] {
        const NTime::Value now = NTime::Instance().Get();
        return std::vector<int>({now.second, now.minute, now.hour, now.week, now.day, int(now.month), now.year});
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> fields;
        std::vector<int> clock;  // second, minute, hour, week, day, month, year
    } cases[] = {
        {"a whole clock", {10, 30, 19, 2, 3, 5, 0x03, 0x2C}, {10, 30, 19, 2, 3, 5, 812}},
        {"cut inside the year keeps the time", {1, 2, 3, 1, 1, 1, 0x00}, {10, 30, 19, 2, 3, 5, 812}},
        {"no fields keeps the time", {}, {10, 30, 19, 2, 3, 5, 812}},
        {"fields beyond their ranges are reduced, a month past the year carries",
         {75, 61, 25, 5, 9, 13, 0, 7},
         {15, 1, 1, 1, 2, 1, 8}},
        {"bytes after the clock are left unread",
         {0, 15, 6, 3, 1, 11, 0, 7, 0xFF, 0xFF, 0xFF},
         {0, 15, 6, 3, 1, 11, 7}},
    };
    uint64_t failedBefore = PacketDispatcher::Instance().Failed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VRKPacket p = Message(45);
        for (uint8_t b : c.fields) p.Put8(b);
        Dispatch(p);
        EXPECT_EQ(clockOf(), c.clock);
        const bool whole = c.fields.size() >= 8;
        EXPECT_EQ(PacketDispatcher::Instance().Failed(), failedBefore + (whole ? 0 : 1));
        failedBefore = PacketDispatcher::Instance().Failed();
    }
    NTime::LightInputs white;
    EXPECT_EQ(NTime::Instance().ChooseAmbient(white, {}), (AmbientColour{31, 22, 14})) << "6:15 is dawn, not night";
}

// A weather override's line is one of the program's notices: it reaches the notices' target in
// the weather's colour, with a copy over the game view.
TEST_F(EnterWorldWiring, AWeatherOverrideLineIsANotice) {
    static std::vector<std::string> lines;
    lines.clear();
    const Notices::Target before =
        Notices::SetTarget([](const std::string& text, uint32_t colour, bool onScreen, bool lineBreaks) {
            lines.push_back(text + "|" + std::to_string(colour) + (onScreen ? "|screen" : "") +
                            (lineBreaks ? "|breaks" : ""));
        });
    Weather& weather = Weather::Instance();
    struct Restore {
        Notices::Target target;
        bool override;
        ~Restore() {
            Notices::SetTarget(target);
            Weather::Instance().ClearOverrides();
            Weather::Instance().SetOverride(override);
        }
    } restore{before, weather.IsOverride()};
    weather.ClearOverrides();
    weather.ToggleRainOverride();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Show Rain (Override).|" + std::to_string(Weather::kChatColour) + "|screen");
}

}  // namespace

namespace {

// A private message shows in the chat log and on screen in its colour and makes its sender the
// reply target, so that ".r" answers them; an ignored sender changes nothing.
TEST_F(EnterWorldWiring, PrivateMessagesSetTheReplyTarget) {
    Enter(50, 60, 0);
    V3_ChatDlg& chatWindow = V3_ChatDlg::GetInstance();
    chatWindow.SetReplyTarget("");
    V3_ChatLogDlg::GetInstance().Hide();
    DeleteAllScreenCopies();
    TakeChatLog();
    CharacterOptions::Instance().SetPageEnable(1);
    UserSettings::Instance().SetAfkStatus(false);
    std::vector<WiringBytes> pages;
    SetChatPacketSink([&](const VRKPacket& p) { pages.push_back(p.Bytes()); });
    const auto page = [](const std::string& from, uint32_t colour, const std::string& text) {
        VRKPacket p = Message(chatmsg::kPrivateMessage);
        p.Put16(uint16_t(from.size())).PutBytes(from).Put32(colour).Put16(uint16_t(text.size())).PutBytes(text);
        return p;
    };
    Dispatch(page("Mira", 0xFF80FF, "psst [:red]"));
    EXPECT_EQ(ChatReplyTarget::Get(), "Mira");
    const std::vector<std::string> logged = TakeChatLog();
    ASSERT_EQ(logged.size(), 2u) << "the reply target's change, then the message";
    EXPECT_EQ(logged[0].substr(0, 1), "|") << "the change is the program's own line";
    EXPECT_EQ(logged[1], "Mira|{Mira}\":\" psst [:red]|" + std::to_string(0xFF80FF));
    EXPECT_EQ(ChatScreenCopies().GetCount(), 2) << "both on screen too";

    ProcessChatInput(".r thanks");
    VRKPacket answer;
    answer.Put16(29).Put16(4).PutBytes("Mira").Put16(6).PutBytes("thanks");
    EXPECT_EQ(pages, std::vector<WiringBytes>{answer.Bytes()});

    // Cut short, or from an ignored sender: the reply target stays, the log takes nothing.
    TakeChatLog();
    const int copies = ChatScreenCopies().GetCount();
    VRKPacket cut = page("Brom", 0xFFFFFF, "hi");
    VRKPacket shortPage(cut.Bytes().data(), cut.Bytes().size() - 4);
    Dispatch(shortPage);
    ASSERT_TRUE(ChatIgnoreList::Add("Brom"));
    Dispatch(page("Brom", 0xFFFFFF, "hi"));
    ChatIgnoreList::Remove("Brom");
    EXPECT_EQ(ChatReplyTarget::Get(), "Mira");
    EXPECT_TRUE(TakeChatLog().empty());
    EXPECT_EQ(ChatScreenCopies().GetCount(), copies);
    DeleteAllScreenCopies();
    SetChatPacketSink(nullptr);
    chatWindow.SetReplyTarget("");
}

// An item to pick up claims its cells with the weakest priority (10), so that any creature over it
// is picked first, except while a pick with the left button is armed or Ctrl or Alt is held: then
// it claims like any other object.
TEST_F(EnterWorldWiring, AnItemYieldsItsCellsUnlessAPickIsArmedOrCtrlOrAltIsHeld) {
    Enter(50, 60, 0);
    SizePickGrids();
    VisualObjectList& objects = VisualObjectList::Instance();
    objects.Lock();
    objects.GetGraphic(1);
    objects.SetItemClass(1, 5);
    ObjectSpawn item;
    item.id = 2401;
    item.type = 1;
    item.x = 51;
    item.y = 60;
    ASSERT_TRUE(objects.AddObject(item));
    ASSERT_EQ(objects.Find(2401)->m_relation, 5);
    objects.Unlock();
    // The strongest (lowest) priority among the item's cells; 99 when it claims none.
    const auto itemPriority = [&] {
        objects.Lock();
        objects.RebuildPickGrids();
        uint32_t best = 99;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
                if (g_pickIdGrid.At(x, y) == 2401u) best = std::min(best, g_pickDepthGrid.At(x, y));
        objects.Unlock();
        return best;
    };
    const auto key = [](SDL_Scancode scancode, bool down) {
        qyx::platform::HandleInputEvent(sdltest::Key(scancode, down));
    };
    struct Case {
        const char* what;
        std::function<void()> press, release;
    };
    const Case cases[] = {
        {"a left-button pick armed",
         [] {
             Mouse::SetButtonCallback(
                 2, nullptr, [](void*, int) {}, Mouse::kLeft);
         },
         [] { Mouse::Reset(); }},
        {"left Ctrl", [&] { key(SDL_SCANCODE_LCTRL, true); }, [&] { key(SDL_SCANCODE_LCTRL, false); }},
        {"right Ctrl", [&] { key(SDL_SCANCODE_RCTRL, true); }, [&] { key(SDL_SCANCODE_RCTRL, false); }},
        {"left Alt", [&] { key(SDL_SCANCODE_LALT, true); }, [&] { key(SDL_SCANCODE_LALT, false); }},
        {"right Alt", [&] { key(SDL_SCANCODE_RALT, true); }, [&] { key(SDL_SCANCODE_RALT, false); }},
    };
    qyx::platform::ResetInputState(true, true);
    Mouse::Reset();
    EXPECT_EQ(itemPriority(), 10u) << "nothing held";
    key(SDL_SCANCODE_LSHIFT, true);
    EXPECT_EQ(itemPriority(), 10u) << "Shift changes nothing";
    key(SDL_SCANCODE_LSHIFT, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.press();
        EXPECT_LT(itemPriority(), 10u);
        c.release();
        EXPECT_EQ(itemPriority(), 10u);
    }
    objects.Lock();
    objects.RemoveObject(2401);
    objects.SetItemClass(1, 0);
    objects.Unlock();
    SizePickGrids(0);
    qyx::platform::ResetInputState(false, false);
}

// A character's line goes to the chat log by LOG/NPC and LOG/NPC_PERSONAL, which tell apart the
// character under the pointer (the world mouse pass's hovered object) from every other one.
TEST_F(EnterWorldWiring, CharacterLinesAreLoggedByWhetherTheSpeakerIsUnderThePointer) {
    Enter(50, 60, 0);
    ConversationPartner::Clear();
    const auto line = [](uint32_t speaker, const std::string& name) {
        VRKPacket p = Message(chatmsg::kWorldLine);
        p.Put8(0).Put8(1).Put32(speaker).Put32(0xC0C000).Put32(0);
        p.Put16(uint16_t(name.size())).PutBytes(name).Put16(5).PutBytes("hello");
        p.Put8(1).Put8(0);  // logged unless the options say otherwise; no monster speech
        return p;
    };
    struct Case {
        bool logNpc, logPersonal;
        bool hoveredLogged, otherLogged;
    };
    const Case cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, false, true},
        {false, false, false, false},
    };
    CharacterOptions& options = CharacterOptions::Instance();
    HoveredObjectId = 2301;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "LOG/NPC " << c.logNpc << ", LOG/NPC_PERSONAL " << c.logPersonal);
        options.SetLogNpc(c.logNpc);
        options.SetLogNpcPersonal(c.logPersonal);
        TakeChatLog();
        Dispatch(line(2301, "Guide"));
        Dispatch(line(2302, "Brom"));
        std::vector<std::string> senders;
        for (const std::string& entry : TakeChatLog()) senders.push_back(entry.substr(0, entry.find('|')));
        std::vector<std::string> expected;
        if (c.hoveredLogged) expected.push_back("Guide");
        if (c.otherLogged) expected.push_back("Brom");
        EXPECT_EQ(senders, expected);
    }
    HoveredObjectId = 0;
    options.SetLogNpc(1);
    options.SetLogNpcPersonal(1);
}

// A listed item that arrives lying plain (status 0 or 3) is named at once: the name request goes
// out with mode 1 for each such arrival, not held back by the second between single requests. An
// item in another state, and a plain item that is not listed, wait for the player to ask.
TEST_F(EnterWorldWiring, AListedPlainItemIsAskedForItsNameAtOnce) {
    RecordingComm comm;
    ASSERT_TRUE(comm.connected);
    SizeMapView(Tileset::Instance(), 20, 30);
    Enter(50, 60, 0);
    VisualObjectList& objects = VisualObjectList::Instance();
    // Two item types with their pictures: 1400 listed, 1410 not.
    objects.Lock();
    for (uint16_t type : {1400, 1410}) objects.GetGraphic(objtables::ItemGraphicId(type));
    objects.Unlock();
    const auto arrive = [](uint32_t id, uint16_t type, uint8_t status, uint16_t x) {
        VRKPacket p = Message(10004);
        p.Put16(x).Put16(61).Put16(type).Put32(id).Put8(status).Put8(0).Put8(0).Put8(100).Put8(255).Put8(255);
        Dispatch(p);
    };
    const auto nameRequests = [&] {
        std::lock_guard<std::mutex> l(comm.mutex);
        std::vector<std::vector<uint8_t>> out;
        for (const nettest::Sent& s : comm.sent)
            if (s.id == 152) out.push_back(s.payload);
        comm.sent.clear();
        return out;
    };
    const auto request = [](uint32_t id, uint16_t x) {
        VRKPacket p;
        p.Put32(id).Put16(x).Put16(61).Put16(1);
        return p.Bytes();
    };
    arrive(2501, 1400, 0, 52);
    arrive(2502, 1400, 3, 53);
    arrive(2503, 1400, 1, 54);  // not plain
    arrive(2504, 1410, 0, 55);  // not listed
    arrive(2505, 1400, 0, 56);
    EXPECT_EQ(nameRequests(),
              (std::vector<std::vector<uint8_t>>{request(2501, 52), request(2502, 53), request(2505, 56)}));
    // Named: the next arrival shows the name instead of asking.
    VRKPacket name = Message(152);
    name.Put32(2501).Put16(4).PutBytes("Rope").Put32(0xFFFFFF).Put16(0).Put16(0).Put32(0).Put16(0);
    Dispatch(name);
    objects.Lock();
    ASSERT_NE(objects.Find(2501), nullptr);
    objects.Find(2501)->ReleaseLabels();
    objects.Unlock();
    arrive(2501, 1400, 0, 52);
    EXPECT_TRUE(nameRequests().empty());
    objects.Lock();
    EXPECT_TRUE(objects.Find(2501)->HasLabels());
    EXPECT_NE(objects.Find(2504), nullptr) << "the unlisted item is there, unnamed";
    for (uint32_t id : {2501u, 2502u, 2503u, 2504u, 2505u}) objects.RemoveObject(id);
    objects.Unlock();
}

// A line said by a character shows over it and turns it wherever it stands in the list, even
// beyond the view's edge.
TEST_F(EnterWorldWiring, ASpeakerBeyondTheViewShowsItsLineAndTurns) {
    Enter(50, 60, 0);
    CharacterOptions::Instance().SetOldText(0);
    VisualObjectList& objects = VisualObjectList::Instance();
    const int far = 50 + objects.HalfRangeX() + 6;
    const uint16_t edge = 0xFFFE;
    {
        Tileset::Instance().Lock();
        objects.Lock();
        objects.AddObject({2601, 20212, far, 60});
        objects.AddObject({2602, 20212, edge, edge});
        objects.Unlock();
        Tileset::Instance().Unlock();
    }
    const auto line = [](uint32_t speaker, uint8_t facing) {
        VRKPacket p = Message(chatmsg::kWorldLine);
        p.Put8(facing).Put8(1).Put32(speaker).Put32(0xC0C000).Put32(0);
        p.Put16(4).PutBytes("Grom").Put16(5).PutBytes("hello");
        p.Put8(1).Put8(0);
        return p;
    };
    for (uint32_t id : {2601u, 2602u}) {
        SCOPED_TRACE(id);
        Dispatch(line(id, 3));
        objects.Lock();
        VRKObject* o = objects.Find(id);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->HasNameLabel()) << "the line shows over the speaker";
        ASSERT_EQ(o->m_actions.GetCount(), 1);
        EXPECT_EQ(o->m_actions.Peek()->direction, 3);
        objects.Unlock();
    }
    objects.Lock();
    objects.RemoveObject(2601);
    objects.RemoveObject(2602);
    objects.Unlock();
}

// A creature or item that comes into view two rows above a table's cell stands on the table: the
// object services ask the map view, and the object is drawn three rows higher with a height of
// three (it is still sorted on its own row). Beside the table it stays on the ground.
TEST_F(EnterWorldWiring, ObjectsComingIntoViewBesideATableStandOnIt) {
    Tileset& tiles = Tileset::Instance();
    SizeMapView(tiles, 20, 30);
    Enter(50, 60, 0);
    VisualObjectList& objects = VisualObjectList::Instance();
    // The table's cell in the view's object layer: two rows below the object's view cell.
    const auto putTable = [&](int mapX, int mapY, uint16_t id) {
        const int column = mapX - 50 + objects.HalfRangeX(), row = mapY - 60 + objects.HalfRangeY();
        const size_t stride = size_t(tiles.GetViewTilesX()) + 72;
        tiles.Lock();
        tiles.ViewObjects().cells[size_t(row + 38) * stride + size_t(column + 36)] = id;
        tiles.Unlock();
    };
    putTable(53, 62, 1302);
    const auto arrive = [](uint32_t id, uint16_t x, uint16_t y) {
        VRKPacket p = Message(10004);
        p.Put16(x).Put16(y).Put16(20212).Put32(id).Put8(4).Put8(0).Put8(0).Put8(100).Put8(255).Put8(255);
        Dispatch(p);
    };
    arrive(2101, 53, 62);  // on the table
    arrive(2102, 55, 62);  // beside it
    objects.Lock();
    const VRKObject* onTable = objects.Find(2101);
    const VRKObject* beside = objects.Find(2102);
    ASSERT_NE(onTable, nullptr);
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(onTable->m_standHeight, 3);
    EXPECT_EQ(onTable->m_viewY, 2 - 3) << "lifted three rows";
    EXPECT_EQ(onTable->m_viewX, 3);
    EXPECT_EQ(beside->m_standHeight, 0);
    EXPECT_EQ(beside->m_viewY, 2);
    objects.Unlock();
    putTable(53, 62, 0);
}

// The random start phase of a new animated object comes from the program's generator, which
// start-up installs: seeded alike, two runs show the same phases; seeded otherwise, others.
TEST_F(EnterWorldWiring, RandomStartPhasesComeFromTheProgramsGenerator) {
    Enter(50, 60, 0);
    VisualObjectList& objects = VisualObjectList::Instance();
    const auto phases = [&](uint32_t seed, uint32_t firstId) {
        RandomGenerator::Get().Seed(seed);
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < 12; ++i) {
            VRKPacket p = Message(10004);
            p.Put16(static_cast<uint16_t>(44 + i)).Put16(58).Put16(20212).Put32(firstId + i);
            p.Put8(4).Put8(0).Put8(0).Put8(100).Put8(255).Put8(255);
            Dispatch(p);
            objects.Lock();
            const VRKObject* o = objects.Find(firstId + i);
            out.push_back(o ? o->m_animTick : 999);
            objects.Unlock();
        }
        return out;
    };
    const auto expected = [](uint32_t seed) {
        RandomGenerator g(seed);
        std::vector<uint32_t> out;
        for (int i = 0; i < 12; ++i) out.push_back(g.BelowShort(10));  // the row's random start: 0..9
        return out;
    };
    EXPECT_EQ(phases(4242, 2200), expected(4242));
    EXPECT_EQ(phases(4242, 2300), expected(4242)) << "the same seed, the same phases";
    EXPECT_EQ(phases(77, 2400), expected(77));
    EXPECT_NE(expected(4242), expected(77));
}

// Without a chat line of its own the wiring's lines (a refused teleport's) go to the chat log, with
// no sender, and over the game view.
TEST_F(EnterWorldWiring, WithoutAChatLineOfItsOwnTheWiringsLinesGoToTheChatLogAndOnScreen) {
    startup::UnwireWorldEntry();
    startup::WorldEntryOptions options;
    options.areaMusic = [this] { ++musicUpdates; };
    options.closeWithoutLogout = [this] { ++closes; };
    options.text = [](int id) { return "T" + std::to_string(id); };
    options.clock = &clock;
    startup::WireWorldEntry(options);
    Enter(120, 340, 0);
    TakeChatLog();
    const int copies = ChatScreenCopies().GetCount();
    Teleport(3073, 5, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(TakeChatLog(), std::vector<std::string>{"|T98|255"});
    EXPECT_EQ(ChatScreenCopies().GetCount(), copies + 1);
    EXPECT_TRUE(chat.empty());
}

// Start-up installs the families' hooks before it wires the world entry: the wiring adds the
// program's own answers to the hooks it shares with them (the objects' services, the daylight's
// sources) and keeps the families' (the party members, the death mode); undoing it takes only its
// own, and the families' go with their modules.
TEST_F(EnterWorldWiring, TheWiringKeepsTheFamiliesAnswersInTheHooksItShares) {
    startup::UnwireWorldEntry();
    startup::InstallInterfaceHooks({});
    startup::WorldEntryOptions options;
    options.clock = &clock;
    startup::WireWorldEntry(options);
    ObjectServiceHooks services = GetObjectServiceHooks();
    NTime::LightSources light = NTime::GetLightSources();
    EXPECT_TRUE(services.isPartyMember) << "the social family's";
    EXPECT_TRUE(services.averageDrawMs && services.hasPickCallback && services.ctrlOrAltHeld && services.random)
        << "the program's";
    EXPECT_TRUE(light.dead) << "the HUD family's";
    EXPECT_TRUE(light.mapLight) << "the program's";

    startup::UnwireWorldEntry();
    services = GetObjectServiceHooks();
    EXPECT_TRUE(services.isPartyMember) << "the social family's stays with its module";
    EXPECT_FALSE(services.averageDrawMs || services.hasPickCallback || services.ctrlOrAltHeld || services.random);
    EXPECT_TRUE(NTime::GetLightSources().dead);

    startup::UninstallInterfaceModules();
    EXPECT_FALSE(GetObjectServiceHooks().isPartyMember);
    EXPECT_FALSE(NTime::GetLightSources().dead);
}

}  // namespace
