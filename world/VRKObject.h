// One thing in the world view: a creature, another player's character, an NPC, an item on the
// ground, a map animation, a local fixed object, a spell effect or the player's own character.
// It carries what the server said about the thing, its view position and movement state,
// animation counters, sound slots, name and guild labels, the text it says (rising speech lines,
// and a talk bubble or talk box) and a character's appearance layers.
//
// Callers hold the Objects lock (VisualObjectList) around every operation; the speech-line
// operations also take the object's own lock, and take no other lock while holding it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Locks.h"
#include "core/PointerQueue.h"
#include "sprites/Puppet.h"
#include "sprites/SurfaceSprite.h"
#include "world/TalkBox.h"
#include "world/WorldSound.h"

class TextLabel;

namespace objtype {
constexpr uint16_t kMan = 10011;
constexpr uint16_t kWoman = 10012;
constexpr uint16_t kMissile = 30027;
}  // namespace objtype

// A queued action of an object: a move step to a cell, an attack (on a target or not), a turn
// toward the own character or a plain turn. It owns its two sounds.
struct ObjectAction {
    enum Kind : uint8_t { Move = 0, Attack = 1, FaceOwn = 2, AttackNoTarget = 3, Turn = 4 };
    uint32_t objectId = 0;
    Kind kind = Move;
    uint16_t x = 0, y = 0;  // the cell of a move
    uint32_t target = 0;    // an attack's target
    uint8_t value = 0;      // a byte of the attack message, kept with the action
    uint8_t healthPercent = 0;
    uint8_t direction = 0;   // keypad facing, 0 when not given
    uint8_t noHitSound = 0;  // 1: no hit sound is scheduled
    WorldSound hitSound;
    WorldSound secondSound;
};

// One rising speech line.
struct SpeechLine {
    int32_t m_rise = 0;   // pixels the line has risen
    uint32_t m_time = 0;  // creation time (ms)
    std::unique_ptr<TextLabel> m_label;
    SpeechLine();
    ~SpeechLine();
};

// How an object's name label is shown.
struct LabelStyle {
    enum Kind : uint8_t { None = 0, Player = 1, Npc = 2, Item = 3, Monster = 4 };
    uint8_t m_kind = None;
    uint8_t m_visible = 0;
    uint32_t m_color = 0;  // 0x00BBGGRR
};

// The object is its own subject when a skin draws it: the layered character skin reads what it
// wears from its appearance record, filled from the worn-appearance bytes (m_layerSprites).
class VRKObject : public AppearanceSubject {
public:
    static constexpr size_t kMaxSpeechLines = 8;
    static constexpr int32_t kSpeechGap = 14;  // pixels between a new line and the one before
    static constexpr uint32_t kSpeechLifeMs = 2500;
    static constexpr uint32_t kItemLabelColour = 0x32CD32;
    static constexpr uint32_t kNpcLabelColour = 0xFF9B00;
    static constexpr uint32_t kMonsterLabelColour = 0x78BEFF;  // a monster named in the NPC colour
    static constexpr uint32_t kRadarMonsterColour = 0x4BA5FF;

    VRKObject();
    virtual ~VRKObject();
    VRKObject(const VRKObject&) = delete;
    VRKObject& operator=(const VRKObject&) = delete;

    // ---- Speech lines ----
    // Adds a line (an empty text adds nothing): the previous newest line is moved up to stand 14
    // pixels above it; beyond eight lines the oldest goes.
    void AddSpeech(const std::string& text, uint32_t timeMs, uint32_t colour);
    bool HasSpeech();
    // Draws the lines centred on (x, y), each raised by its rise, and lets each rise one pixel.
    void DrawSpeech(int32_t x, int32_t y);
    // Removes the oldest line older than 2500 ms (ages on the wrapping clock); true when one went.
    bool ExpireSpeech(uint32_t nowMs);
    void ClearSpeech();
    size_t SpeechLineCount();
    // The rise of each line, oldest first.
    std::vector<int32_t> SpeechRises();

    // ---- Talk text (the old-style bubble or the talk box, by the OLD_TEXT option) ----
    void Say(const std::string& text, uint32_t colour, int flag = 0, int mode = 0);
    void ShowTalkText(const std::string& text, uint32_t colour, int flag, int mode, std::string& shown);
    void DrawName(int32_t x, int32_t y);
    bool HasNameLabel() const;
    bool NameHitTest(uint32_t talkTargetId, int32_t x, int32_t y, std::string& keyword, int32_t& keywordId);
    void ClearTalk();
    std::string GetTalkText() const;
    void ScrollTalk(int32_t firstLine);
    // The bubble text: unchanged without a closed at-sign pair; otherwise the text before the
    // first at-sign, then for each closed pair " <>> " and the text between its at-signs.
    static std::string BuildBubbleText(const std::string& text);

    // ---- As the subject of a skin's draw ----
    const SpriteSubject* Subject() const { return this; }
    uint8_t GetVariantMarker() const override { return m_variantForm; }
    // The non-const form first copies the type and the 32 worn-appearance bytes into the record
    // (a skin then loads the layers they name); the const form gives the record as last loaded.
    AppearanceRecord& GetAppearanceRecord() override;
    const AppearanceRecord& GetAppearanceRecord() const override { return m_appearanceRecord; }

    // ---- Labels ----
    LabelStyle GetLabelStyle(bool force, bool monsterColour) const;
    void RefreshLabels(bool force);
    void DrawLabels(int32_t x, int32_t y);
    void ReleaseLabels();
    bool HasLabels() const;
    void CreateBubbleLabel(uint32_t colour);
    void CreateNameLabel();
    void CreateGuildLabel();
    TextLabel* NameLabel() const { return m_nameLabel; }
    TextLabel* GuildLabel() const { return m_guildLabel; }
    TextLabel* BubbleLabel() const { return m_bubbleLabel; }
    TalkBox* DialogBox() const { return m_dialogBox; }

    // ---- Members ----
    uint32_t m_sourceId = 0;
    uint32_t m_targetId = 0;
    int16_t m_viewX = 0, m_viewY = 0;  // cells from the own character
    int16_t m_standHeight = 0;
    uint16_t m_mapX = 0, m_mapY = 0;  // world cell
    uint16_t m_type = 0;
    uint8_t m_status = 0;
    uint32_t m_id = 0;
    uint32_t m_serverId = 0;
    uint8_t m_frame = 0;
    uint8_t m_frameStep = 0;
    uint8_t m_frameTick = 0;
    uint8_t m_attackFrame = 0;
    int16_t m_offsetX = 0, m_offsetY = 0;
    float m_moveX = 0, m_moveY = 0;
    float m_stepX = 0, m_stepY = 0;
    uint8_t m_direction = 0;
    uint8_t m_attacking = 0;
    uint8_t m_animMode = 0;
    uint32_t m_animTick = 0;
    // The skin's frame counts: the attack, and the dying sequence whose last frame is the corpse.
    uint8_t m_attackFrameCount = 0, m_corpseFrameCount = 0;
    uint32_t m_surfaceWidth = 0, m_surfaceHeight = 0;
    uint32_t m_surfaceOffsetX = 0, m_surfaceOffsetY = 0;
    // From the object's graphic or skin: 1 when it has a draw type, and its transparent index.
    uint8_t m_hasType = 0;
    uint32_t m_transparentIndex = 0;
    SurfaceSprite m_surface;
    uint8_t m_relation = 0;
    uint8_t m_marked = 0;
    uint32_t m_speechTime = 0;
    uint32_t m_nameTime = 0;
    PointerQueue<ObjectAction> m_actions;
    uint8_t m_moveDivisor = 0;
    uint8_t m_frameDelay = 0;
    uint8_t m_attackDelay = 0;
    uint8_t m_attackTick = 0;
    uint8_t m_idleTicks = 0;
    int8_t m_extentLeft = 0, m_extentRight = 0, m_extentUp = 0, m_extentDown = 0;
    std::string m_name;
    uint32_t m_nameColor = 0;
    uint16_t m_nameFlags = 0;
    std::string m_guildName;
    uint32_t m_guildColor = 0;
    int16_t m_labelOffsetY = 0;
    WorldSound m_attackSounds[5];
    WorldSound m_hitSounds[3];
    WorldSound m_stateSound;
    WorldSound m_dyingSounds[2];
    WorldSound m_attackCry;
    uint8_t m_dying = 0;
    uint16_t m_dyingType = 0;
    uint32_t m_dyingTime = 0;
    uint8_t m_drawFlag = 0;
    uint8_t m_drawPass = 0;
    uint8_t m_action = 0;
    int8_t m_light = 0;
    uint8_t m_frameCount = 0;
    int32_t m_skinIndex = 0;
    uint8_t m_healthPercent = 0;
    uint8_t m_markerKind = 0;
    int8_t m_visibility = 0;
    uint8_t m_dyingFrame = 0;
    // The skin's frame counts of the standing cycles: in combat stance, and otherwise.
    uint8_t m_standAttackFrameCount = 0, m_standMoveFrameCount = 0;
    uint8_t m_idleStarted = 0;
    uint8_t m_removePending = 0;
    int8_t m_kind = 0;
    // The kind the object-status message (69) last gave: how the object stands toward this
    // player's group (0 until such a message came).
    int8_t m_friendlyKind = 0;
    // The level the name message (152) gave; 0 when unknown.
    uint16_t m_level = 0;
    uint32_t m_hostId = 0;
    uint8_t m_attachedCount = 0;
    void* m_hostViewX = nullptr;
    void* m_hostViewY = nullptr;
    void* m_hostOffsetX = nullptr;
    void* m_hostOffsetY = nullptr;
    void* m_hostSurface = nullptr;
    uint32_t m_effectValue = 0;
    std::array<uint8_t, 32> m_layerSprites{};
    std::array<uint8_t, 32> m_layerColors{};
    uint32_t m_layerMask = 0;
    uint8_t m_layerCount = 0;
    std::array<void*, 32> m_layerFrames{};
    std::array<void*, 32> m_layerFramesAlt{};
    // 1 when foreground map graphics overlap the object: its cover surface (m_surface; the own
    // character's is the list's own overlap) is drawn over it.
    uint8_t m_overlapped = 0;
    uint8_t m_appearanceKnown = 0;
    uint8_t m_variantForm = 0;
    uint8_t m_keepOutOfView = 0;
    uint32_t m_effectArg = 0;
    uint32_t m_linkedId = 0;
    int16_t m_iconIndex = 0;
    int16_t m_emoteIndex = 0;
    int16_t m_emoteTicks = 0;
    uint8_t m_hitCount = 0;  // own confirmed actions on the object since it last moved

    // Values of the object-status message.
    std::array<uint8_t, 3> m_statusValues{};
    std::array<uint16_t, 9> m_appearance{};

private:
    AppearanceRecord m_appearanceRecord;
    TalkBox* m_dialogBox = nullptr;          // owned
    TextLabel* m_bubbleLabel = nullptr;      // owned
    TextLabel* m_nameLabel = nullptr;        // owned
    TextLabel* m_guildLabel = nullptr;       // owned
    std::vector<SpeechLine*> m_speechLines;  // owned, oldest first
    CriticalSectionWrapper m_lock;           // guards m_speechLines
};
