// The world actions that a click on the world starts, one per kind of the object under the
// pointer (its relation colour): talking to a character, saying a keyword to it, using an object
// at once or after walking next to it, picking up or inspecting an item, attacking or targeting,
// marking, walking or stopping. Each builds its request (16-bit id first, every field big-endian)
// and sends it through the game connection. Walking itself and the arrival requests of a walk
// belong to the game flow, which reads the walk-to-target state these actions set.
//
// What the actions need of the world objects, the game flow and the windows goes through
// WorldActionEnv: the program registers one that reaches them (SetWorldActionEnv); the base class
// reads the world-object list, the player and the connection directly, asks the windows through
// the hooks their families fill (WorldActionWindowHooks) and leaves the rest at "nothing". Every
// action runs on the mouse-action thread.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class CV2Sprite;
class VRKPacket;

namespace worldaction {
// Requests.
constexpr uint16_t kPickUp = 11, kUse = 23, kAttack = 24, kTalk = 30, kSay = 50, kItemInfo = 122, kStop = 269;
// A character is not greeted again within this time.
constexpr uint32_t kTalkRepeatMs = 5000;
// Shift attacks go out at most once per this time.
constexpr uint32_t kShiftAttackMs = 500;
// The longest text request 50 carries.
constexpr size_t kMaxSayBytes = 65535;
// A double click locks a target only nearer than this many cells from the view's centre.
constexpr int32_t kLockTargetCells = 25;
constexpr int kTextTargetTooFar = 1293;
constexpr uint32_t kSystemLineColour = 0x0000E38D;

// The facing code (keypad numbering in screen terms: 8 up, 9 up-right, 6 right, 3 down-right,
// 2 down, 1 down-left, 4 left, 7 up-left) of an object at view position (dx, dy).
uint8_t FacingCode(int32_t dx, int32_t dy);
}  // namespace worldaction

// The walk-to-target state, shared with the game flow (which follows the target and sends the
// arrival requests). The fields live with the game flow; the program points these at them.
struct WalkTargetLink {
    std::atomic<uint8_t>* walking = nullptr;       // walking to a target
    std::atomic<uint8_t>* attackFollow = nullptr;  // keep following the attacked target
    std::atomic<uint8_t>* pendingAttack = nullptr;
    std::atomic<uint8_t>* pendingPickUp = nullptr;
    std::atomic<uint8_t>* pendingUse = nullptr;
    std::atomic<uint8_t>* stepAllowed = nullptr;
    std::atomic<uint32_t>* targetId = nullptr;  // the walk-target object
    std::atomic<uint32_t>* lastStepTime = nullptr;
    std::atomic<int32_t>* attackX = nullptr;
    std::atomic<int32_t>* attackY = nullptr;
    std::atomic<int32_t>* pickUpX = nullptr;
    std::atomic<int32_t>* pickUpY = nullptr;
    std::atomic<int32_t>* useX = nullptr;
    std::atomic<int32_t>* useY = nullptr;
};
// A link onto a set of fields of its own (the default, and tests).
WalkTargetLink OwnWalkTargetFields();

// The windows' answers to the world mouse pass, each filled by the family whose window is asked
// (SetWorldActionWindowHooks); the base environment's window questions read them, an empty one
// answering "nothing".
struct WorldActionWindowHooks {
    std::function<bool(int32_t x, int32_t y)> atTargetPicture;
    std::function<bool(int32_t x, int32_t y)> atPartyList;
    std::function<bool(int32_t x, int32_t y, uint32_t& id)> partyMemberAt;
    std::function<bool()> partyPinned;
    std::function<bool(int32_t x, int32_t y)> atLifeBar;
    std::function<bool()> lifePinned;
    std::function<bool(int32_t x, int32_t y)> atDragControl;
    std::function<int(int32_t x, int32_t y)> atChatLogSizeControl;
    std::function<bool()> effectStatusOpen;
    std::function<bool(int32_t x, int32_t y, bool side)> atEffectSizeControl;
    std::function<bool()> tradeVisible;
    std::function<bool()> spellKnown;
    std::function<bool()> spellAwaitingTarget;
    std::function<CV2Sprite*()> spellCursor;
    std::function<void()> castSelectedSpell;
    std::function<void()> useSelectedSkill;
};
// Safe against the mouse-action thread's reads.
void SetWorldActionWindowHooks(WorldActionWindowHooks hooks);
WorldActionWindowHooks GetWorldActionWindowHooks();

class WorldActionEnv {
public:
    virtual ~WorldActionEnv() = default;

    // ---- the world objects (the pick grids are read under the Objects lock) ----
    virtual void LockObjects();
    virtual void UnlockObjects();
    virtual uint32_t IdAt(int32_t cellX, int32_t cellY);    // id grid
    virtual uint32_t KindAt(int32_t cellX, int32_t cellY);  // relation grid
    // Objects lock held: an object's view position (false, 0, 0 when it is not listed), colour.
    virtual bool ObjectPos(uint32_t id, int16_t& dx, int16_t& dy);
    virtual bool ObjectPosAndRelation(uint32_t id, int16_t& dx, int16_t& dy, uint8_t& colour);
    virtual bool IsTargetable(uint32_t id);
    // Listed and not dying; its relation colour.
    virtual bool IsLivingObject(uint32_t id, uint8_t& colour);
    // Frees the object's name labels, so that the next name shown builds them anew.
    virtual void ResetObjectLabels(uint32_t id);
    virtual void SetOwnDirection(uint8_t facing);
    virtual bool ObjectAtCell(int16_t viewX, int16_t viewY, int16_t& x, int16_t& y);
    virtual void ToggleMarkAt(int16_t viewX, int16_t viewY);
    // A keyword of a talking character's dialogue under (x, y); the last answering one counts.
    virtual bool NpcKeywordAt(int32_t x, int32_t y, uint32_t talkNpc, std::string& keyword, int32_t& npcId);
    // Asks the server for an object's name through the world-object list (request 152 at most
    // once a second; a named object shows its labels instead). Takes the Objects lock itself.
    virtual void RequestObjectName(uint32_t id);

    // ---- the own character ----
    virtual uint32_t OwnId();
    virtual int32_t OwnX();
    virtual int32_t OwnY();
    virtual int32_t OwnWorld();
    virtual uint32_t LoginValue();
    virtual bool RangedAttack();
    virtual bool OwnMayMove() { return true; }
    virtual void ScreenToTile(int32_t x, int32_t y, int32_t& tileX, int32_t& tileY);
    virtual uint32_t SpeechColour() { return 0x0000DCFF; }

    // ---- the keyboard and the character windows ----
    virtual bool ShiftHeld() { return false; }
    virtual bool CtrlHeld() { return false; }
    virtual bool AltHeld() { return false; }
    virtual bool SpellKnown();  // the spell book's selected spell is known
    virtual bool SpellAwaitingTarget();
    virtual CV2Sprite* SpellCursor();
    virtual void CastSelectedSpell();
    virtual void UseSelectedSkill();

    // ---- the game flow's walking ----
    virtual void StartWalkTo(int32_t /*x*/, int32_t /*y*/, bool /*force*/) {}
    virtual void StopWalking() {}
    virtual bool HasReachedWalkTarget(int32_t /*range*/) { return true; }
    virtual int16_t NextWalkDirection() { return 0; }

    // ---- output ----
    virtual void Send(const VRKPacket& packet);
    virtual void ChatLine(const std::string& /*text*/, uint32_t /*colour*/) {}
    virtual std::string Text(int id);
    virtual uint32_t NowMs();

    // ---- the interface, for the world mouse pass ----
    virtual bool DispatchUiEvents();
    virtual bool IsPointOverUi(int32_t /*x*/, int32_t /*y*/) { return false; }
    // A window "at" a control: visible, no modal box over it, the control's rectangle holds (x, y).
    virtual bool AtTargetPicture(int32_t x, int32_t y);
    virtual bool AtPartyList(int32_t x, int32_t y);
    virtual bool PartyMemberAt(int32_t x, int32_t y, uint32_t& id);
    virtual bool PartyPinned();
    virtual bool AtLifeBar(int32_t x, int32_t y);
    virtual bool LifePinned();
    // Any window's drag control (the target frame's only while it is not pinned).
    virtual bool AtDragControl(int32_t x, int32_t y);
    // The chat log's size controls: 1 the vertical one, 2 the side one, 0 none.
    virtual int AtChatLogSizeControl(int32_t x, int32_t y);
    // The effect window: visible with no modal box over it; its vertical or side size control.
    virtual bool EffectStatusOpen();
    virtual bool AtEffectSizeControl(int32_t x, int32_t y, bool side);
    virtual bool TradeVisible();
    // The named cursor sprites ("V3_MoveCursor", "V3_SizeUP", "V3_SizeSide", "glove0000",
    // "V3_TalkCursor" and their masks); null when missing.
    virtual CV2Sprite* CursorSprite(const std::string& /*name*/) { return nullptr; }

    WalkTargetLink walk = OwnWalkTargetFields();
};

// The registered environment (the base one when none is). Not owned.
void SetWorldActionEnv(WorldActionEnv* env);
WorldActionEnv& GetWorldActionEnv();

// The pass's local click states: left, right, middle, fourth.
using ClickStates = std::array<int32_t, 4>;

// The actions' own state between passes.
struct WorldActionState {
    uint32_t talkTime = 0;         // of the last request 30
    uint8_t facing = 0;            // of the last talk, say or use
    uint32_t lastShiftAttack = 0;  // 0: none yet
    bool shiftAttacked = false;
};
// Everything back to its start: conversation, targets, walk fields, the actions' own state.
void ResetWorldActions();

// The actions. `id` 0 stands for the object in the id grid at the hover cell.
void TalkToNpc(const ClickStates& states, int32_t x, int32_t y, uint32_t id);
void SayToNpc(const std::string& text, uint32_t npcId);
void WalkAndUseObject(const ClickStates& states, int32_t x, int32_t y);
void UseObjectNow(const ClickStates& states, int32_t x, int32_t y);
void PickUpOrInspectItem(const ClickStates& states, int32_t x, int32_t y);
void AttackOrTarget(const ClickStates& states, int32_t x, int32_t y, uint32_t id);
void ToggleObjectMark(const ClickStates& states, int32_t x, int32_t y);
void WalkOrStop(const ClickStates& states, int32_t x, int32_t y);
void ClearWalkTarget();

// The talk partner: the character of the current conversation (0 for none).
uint32_t TalkNpcId();
