// Per-character options (options.ini in the character's folder): sections GENERAL, SOUND, LOG
// and GRAPHIC. Every option is one byte held in memory; getters read it without side effects and
// setters store it and nothing else. options.ini is read when entering the game and written with
// the character files.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "core/IniStore.h"

// X(Name, section, key, kind, load default, reset value, low-CPU value or -1 for "unchanged")
// kind: Flag (0/1, read and written as a boolean), Byte (0..255, written as a number), Bit (a flag
// whose setter stores 1 for any non-zero value) or Pace (a flag set through Set32Fps/Set64Fps).
#define MORVANE_CHARACTER_OPTIONS(X)                                                          \
    X(CanUseWasd, "GENERAL", "CAN_USE_WASD", Flag, 0, 0, 0)                                   \
    X(WasdModeEnabled, "GENERAL", "WASD_MODE_ENABLED", Flag, 0, 0, -1)                        \
    X(LastWasdModeEnabled, "GENERAL", "LAST_WASD_MODE_ENABLED", Flag, 0, 0, -1)               \
    X(CombatModeEnabled, "GENERAL", "COMBAT_MODE_ENABLED", Flag, 0, 0, -1)                    \
    X(LastCombatModeEnabled, "GENERAL", "LAST_COMBAT_MODE_ENABLED", Flag, 0, 0, -1)           \
    X(PageEnable, "GENERAL", "PAGE_ENABLE", Flag, 1, 1, -1)                                   \
    X(CanAddSameMacro, "GENERAL", "CAN_ADD_SAME_MACRO", Flag, 0, 0, 0)                        \
    X(CanResizeWindow, "GENERAL", "CAN_RESIZE_WINDOW", Flag, 1, 1, 0)                         \
    X(Muted, "SOUND", "MUTED", Flag, 0, 0, -1)                                                \
    X(SoundVolume, "SOUND", "SOUND_VOLUME", Byte, 18, 18, -1)                                 \
    X(MusicVolume, "SOUND", "MUSIC_VOLUME", Byte, 18, 18, -1)                                 \
    X(AmbiantFxVolume, "SOUND", "AMBIANT_FX_VOLUME", Byte, 18, 18, -1)                        \
    X(LogUser, "LOG", "USER", Flag, 1, 1, -1)                                                 \
    X(LogNpc, "LOG", "NPC", Flag, 1, 1, -1)                                                   \
    X(LogNpcPersonal, "LOG", "NPC_PERSONAL", Flag, 1, 1, -1)                                  \
    X(LogEnabled, "LOG", "ENABLED", Flag, 0, 0, -1)                                           \
    X(ChatWindow, "GRAPHIC", "CHAT_WINDOW", Flag, 1, 1, 1)                                    \
    X(ChatTextBigger, "GRAPHIC", "CHAT_TEXT_BIGGER", Flag, 0, 0, 0)                           \
    X(DarkChatLogBg, "GRAPHIC", "DARK_CHAT_LOG_BG", Flag, 1, 1, -1)                           \
    X(QyxFontTransChat, "GRAPHIC", "QYX_FONT_TRANS_CHAT", Flag, 0, 0, 0)                      \
    X(TimeChat, "GRAPHIC", "TIME_CHAT", Flag, 0, 0, 0)                                        \
    X(ChatUseEnterKey, "GRAPHIC", "CHAT_USE_ENTER_KEY", Flag, 0, 0, 0)                        \
    X(RemoveCapsInChat, "GRAPHIC", "REMOVE_CAPS_IN_CHAT", Flag, 0, 0, 0)                      \
    X(LocalChatKeywordSmiles, "GRAPHIC", "LOCAL_CHAT_KEYWORD_SMILES", Flag, 1, 0, 0)          \
    X(ClickToMove, "GRAPHIC", "CLICK_TO_MOVE", Flag, 1, 1, -1)                                \
    X(RadarRange, "GRAPHIC", "RADAR_RANGE", Flag, 0, 0, 0)                                    \
    X(CtrlReCast, "GRAPHIC", "CTRL_RE_CAST", Flag, 1, 1, 1)                                   \
    X(LockTarget, "GRAPHIC", "LOCK_TARGET", Flag, 0, 0, 0)                                    \
    X(DisableLockTargetWithClick, "GRAPHIC", "DISABLE_LOCK_TARGET_WITH_CLICK", Flag, 1, 1, 1) \
    X(Damage, "GRAPHIC", "DAMAGE", Flag, 1, 1, 0)                                             \
    X(Healing, "GRAPHIC", "HEALING", Flag, 1, 1, 0)                                           \
    X(AnnounceDeaths, "GRAPHIC", "ANNOUNCE_DEATHS", Flag, 1, 1, 0)                            \
    X(AnnounceBosses, "GRAPHIC", "ANNOUNCE_BOSSES", Flag, 1, 1, 0)                            \
    X(ShowEffectBarInfinite, "GRAPHIC", "SHOW_EFFECT_BAR_INFINITE", Flag, 1, 1, 0)            \
    X(HitEffect, "GRAPHIC", "HIT_EFFECT", Flag, 1, 1, 0)                                      \
    X(HitEffectDodgedText, "GRAPHIC", "HIT_EFFECT_DODGED_TEXT", Flag, 1, 1, 0)                \
    X(HitEffectParriedText, "GRAPHIC", "HIT_EFFECT_PARRIED_TEXT", Flag, 1, 1, 0)              \
    X(HitEffectStunnedText, "GRAPHIC", "HIT_EFFECT_STUNNED_TEXT", Flag, 1, 1, 0)              \
    X(MonsterGoldMsg, "GRAPHIC", "MONSTER_GOLD_MSG", Flag, 1, 1, 0)                           \
    X(AutoIdentifyObject, "GRAPHIC", "AUTO_IDENTIFY_OBJECT", Flag, 0, 0, 0)                   \
    X(CastGroupMemberWithCtrlc, "GRAPHIC", "CAST_GROUP_MEMBER_WITH_CTRLC", Flag, 0, 0, 0)     \
    X(SeraphAnimation, "GRAPHIC", "SERAPH_ANIMATION", Flag, 1, 1, 0)                          \
    X(SelfSpellEffects, "GRAPHIC", "SELF_SPELL_EFFECTS", Flag, 0, 0, 0)                       \
    X(PlayersSpellEffects, "GRAPHIC", "PLAYERS_SPELL_EFFECTS", Flag, 0, 0, 0)                 \
    X(LimitedSpellEffects, "GRAPHIC", "LIMITED_SPELL_EFFECTS", Flag, 0, 0, 0)                 \
    X(LisedChest, "GRAPHIC", "LISED_CHEST", Flag, 0, 0, 0)                                    \
    X(ObjectTransparency, "GRAPHIC", "OBJECT_TRANSPARENCY", Flag, 1, 1, 0)                    \
    X(AnimatedDecors, "GRAPHIC", "ANIMATED_DECORS", Flag, 1, 1, 0)                            \
    X(ItemInfo, "GRAPHIC", "ITEM_INFO", Flag, 1, 1, 0)                                        \
    X(MeteoEffect, "GRAPHIC", "METEO_EFFECT", Flag, 1, 1, 0)                                  \
    X(GroupMembers, "GRAPHIC", "GROUP_MEMBERS", Flag, 1, 1, 1)                                \
    X(DisplayCloaksAndWings, "GRAPHIC", "DISPLAY_CLOAKS_AND_WINGS", Flag, 1, 1, 1)            \
    X(WorldZoom, "GRAPHIC", "WORLD_ZOOM", Flag, 0, 0, 0)                                      \
    X(CustomizableInterfaces, "GRAPHIC", "CUSTOMIZABLE_INTERFACES", Flag, 1, 1, 0)            \
    X(ActiveSpell, "GRAPHIC", "ACTIVE_SPELL", Flag, 1, 1, 1)                                  \
    X(HpTargetBar, "GRAPHIC", "HP_TARGET_BAR", Flag, 1, 1, 0)                                 \
    X(ShowHpMpValues, "GRAPHIC", "SHOW_HP_MP_VALUES", Flag, 0, 0, 0)                          \
    X(ShowMinHpMpValues, "GRAPHIC", "SHOW_MIN_HP_MP_VALUES", Flag, 0, 0, 0)                   \
    X(ShowMinAcValues, "GRAPHIC", "SHOW_MIN_AC_VALUES", Bit, 0, 0, 0)                         \
    X(ShowHpMpPercent, "GRAPHIC", "SHOW_HP_MP_PERCENT", Flag, 0, 0, 0)                        \
    X(ShowMaxHp, "GRAPHIC", "SHOW_MAX_HP", Flag, 1, 1, 1)                                     \
    X(HpBar, "GRAPHIC", "HP_BAR", Flag, 1, 1, 1)                                              \
    X(MinLifeDlg, "GRAPHIC", "MIN_LIFE_DLG", Byte, 0, 0, 0)                                   \
    X(MinLifeCombatMode, "GRAPHIC", "MIN_LIFE_COMBAT_MODE", Flag, 1, 1, 1)                    \
    X(HorizontalEffectBar, "GRAPHIC", "HORIZONTAL_EFFECT_BAR", Flag, 0, 0, 0)                 \
    X(ShortMainBar, "GRAPHIC", "SHORT_MAIN_BAR", Flag, 0, 0, 0)                               \
    X(ShowFromItemIndicator, "GRAPHIC", "SHOW_FROM_ITEM_INDICATOR", Flag, 0, 0, 0)            \
    X(NewSelectionMode, "GRAPHIC", "NEW_SELECTION_MODE", Flag, 1, 1, 0)                       \
    X(OldMusic, "GRAPHIC", "OLD_MUSIC", Flag, 0, 0, 0)                                        \
    X(OldText, "GRAPHIC", "OLD_TEXT", Flag, 0, 0, 0)                                          \
    X(ShowMonsterMessages, "GRAPHIC", "SHOW_MONSTER_MESSAGES", Flag, 1, 1, 1)                 \
    X(UseF1ToRefresh, "GRAPHIC", "USE_F1_TO_REFRESH", Flag, 0, 0, 0)                          \
    X(OneClickMacros, "GRAPHIC", "ONE_CLICK_MACROS", Flag, 1, 1, 0)                           \
    X(HideMacroBar, "GRAPHIC", "HIDE_MACRO_BAR", Flag, 0, 0, 0)                               \
    X(HideMacroBarQty, "GRAPHIC", "HIDE_MACRO_BAR_QTY", Flag, 1, 1, 1)                        \
    X(RemainingItemTimes, "GRAPHIC", "REMAINING_ITEM_TIMES", Flag, 1, 1, 0)                   \
    X(Radar, "GRAPHIC", "RADAR", Flag, 1, 1, 1)                                               \
    X(RadarOld, "GRAPHIC", "RADAR_OLD", Flag, 1, 0, 0)                                        \
    X(YourRadarPosition, "GRAPHIC", "YOUR_RADAR_POSITION", Flag, 0, 0, 0)                     \
    X(RadarButtons, "GRAPHIC", "RADAR_BUTTONS", Flag, 1, 1, 1)                                \
    X(RadarPosition, "GRAPHIC", "RADAR_POSITION", Flag, 1, 1, 1)                              \
    X(YourDiscoveryPosition, "GRAPHIC", "YOUR_DISCOVERY_POSITION", Flag, 0, 0, 0)             \
    X(DiscoveryButtons, "GRAPHIC", "DISCOVERY_BUTTONS", Flag, 1, 1, 1)                        \
    X(DiscoveryPosition, "GRAPHIC", "DISCOVERY_POSITION", Flag, 1, 1, 1)                      \
    X(RadarMonsters, "GRAPHIC", "RADAR_MONSTERS", Flag, 0, 0, 0)                              \
    X(RadarNpcs, "GRAPHIC", "RADAR_NPCS", Flag, 0, 0, 0)                                      \
    X(RadarObjects, "GRAPHIC", "RADAR_OBJECTS", Flag, 0, 0, 0)                                \
    X(RadarPlayers, "GRAPHIC", "RADAR_PLAYERS", Flag, 0, 0, 0)                                \
    X(32Fps, "GRAPHIC", "32_FPS", Pace, 1, 1, 0)                                              \
    X(64Fps, "GRAPHIC", "64_FPS", Pace, 0, 0, 0)                                              \
    X(Brightness, "GRAPHIC", "BRIGHTNESS", Byte, 5, 5, -1)                                    \
    X(ChatBar, "GRAPHIC", "CHAT_BAR", Flag, 1, 1, 1)                                          \
    X(NewShadow, "GRAPHIC", "NEW_SHADOW", Flag, 0, 0, 0)                                      \
    X(XpBar, "GRAPHIC", "XP_BAR", Flag, 0, 0, 0)                                              \
    X(DisplayHeadgear, "GRAPHIC", "DISPLAY_HEADGEAR", Flag, 1, 1, 1)                          \
    X(RadarAlpha, "GRAPHIC", "RADAR_ALPHA", Flag, 0, 0, 0)                                    \
    X(RadarDiscovered, "GRAPHIC", "RADAR_DISCOVERED", Flag, 0, 1, 1)                          \
    X(RadarSize, "GRAPHIC", "RADAR_SIZE", Byte, 0, 0, 0)                                      \
    X(DiscoveryAlpha, "GRAPHIC", "DISCOVERY_ALPHA", Flag, 0, 0, 0)                            \
    X(DiscoveryDiscovered, "GRAPHIC", "DISCOVERY_DISCOVERED", Flag, 0, 0, 0)

class CharacterOptions {
public:
    enum class Kind : uint8_t { Flag, Byte, Bit, Pace };
    enum class Id : uint16_t {
#define MORVANE_OPTION_ID(name, section, key, kind, load, reset, low) o##name,
        MORVANE_CHARACTER_OPTIONS(MORVANE_OPTION_ID)
#undef MORVANE_OPTION_ID
            Count
    };
    static constexpr size_t kCount = static_cast<size_t>(Id::Count);

    struct Descriptor {
        const char* section;
        const char* key;
        Kind kind;
        uint8_t load;    // value when options.ini lacks the key
        uint8_t reset;   // value set by ResetToDefaults
        int16_t lowCpu;  // value set by ApplyMinimalPreset, -1 = left unchanged
    };
    static const Descriptor& Describe(Id id);

    static constexpr uint8_t kMaxBrightness = 11;
    static constexpr uint8_t kMaxVolume = 20;
    static constexpr int kSpellEffectLimit = 500;
    static constexpr const char* kFileName = "options.ini";

    // Every option at its load default. `pacing` receives the tick rate (16, 32 or 64) each time
    // the frame pacing is applied; without one the process-wide pacing target gets it.
    explicit CharacterOptions(std::function<void(int)> pacing = {});
    // Where options without their own pacing receiver send the tick rate; by default (and after
    // a null target) TickTimer::Instance().
    static void SetPacingTarget(std::function<void(int)> target);
    CharacterOptions(const CharacterOptions&) = delete;
    CharacterOptions& operator=(const CharacterOptions&) = delete;

    static CharacterOptions& Instance();

    // Reads options.ini (missing or unreadable: every option at its default), then applies the
    // frame pacing. True when the file was read.
    bool Load(const std::string& path);
    // Writes every option (and keys of the file this program does not know) to options.ini.
    bool Save(const std::string& path);

    uint8_t Get(Id id) const { return values_[static_cast<size_t>(id)].load(std::memory_order_relaxed); }
    void Set(Id id, uint8_t v) { values_[static_cast<size_t>(id)].store(v, std::memory_order_relaxed); }

#define MORVANE_OPTION_ACCESSORS(name, section, key, kind, load, reset, low) MORVANE_OPTION_##kind(name)
#define MORVANE_OPTION_Flag(name)                            \
    bool Get##name() const { return Get(Id::o##name) != 0; } \
    void Set##name(uint8_t v) { Set(Id::o##name, v); }
#define MORVANE_OPTION_Byte(name)                          \
    uint8_t Get##name() const { return Get(Id::o##name); } \
    void Set##name(uint8_t v) { Set(Id::o##name, v); }
#define MORVANE_OPTION_Bit(name)                             \
    bool Get##name() const { return Get(Id::o##name) != 0; } \
    void Set##name(uint8_t v) { Set(Id::o##name, v != 0 ? 1 : 0); }
#define MORVANE_OPTION_Pace(name) \
    bool Get##name() const { return Get(Id::o##name) != 0; }
    MORVANE_CHARACTER_OPTIONS(MORVANE_OPTION_ACCESSORS)
#undef MORVANE_OPTION_ACCESSORS
#undef MORVANE_OPTION_Flag
#undef MORVANE_OPTION_Byte
#undef MORVANE_OPTION_Bit
#undef MORVANE_OPTION_Pace

    // LOG/FILENAME: the chat-log file name (no folder), "" when missing.
    std::string GetLogFileName() const;
    void SetLogFileName(const std::string& name);

    static constexpr int GetSpellEffectLimit() { return kSpellEffectLimit; }

    // The tick rate the options ask for: 32 when 32_FPS is on, else 64 when 64_FPS is on, else 16.
    int GetFrameRate() const { return FrameRateFor(Get32Fps() != 0, Get64Fps() != 0); }
    static constexpr int FrameRateFor(bool fps32, bool fps64) { return fps32 ? 32 : fps64 ? 64 : 16; }
    // Sends GetFrameRate() to the tick timer.
    void ApplyFramePacing();
    // Store v in 32_FPS (64_FPS) and 0 in the other, then apply the pacing.
    void Set32Fps(uint8_t v);
    void Set64Fps(uint8_t v);
    // Every option to its reset value, LOG/FILENAME to "", then the pacing. Saves nothing.
    void ResetToDefaults();
    // The low-CPU values; options without one keep theirs. Then the pacing. Saves nothing.
    void ApplyMinimalPreset();

private:
    std::array<std::atomic<uint8_t>, kCount> values_;
    std::function<void(int)> pacing_;
    mutable std::mutex mutex_;  // the file name and the document below
    std::string logFileName_;
    IniData doc_;
};
