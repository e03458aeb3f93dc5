// The skill half of the statistics window: the rows of the skill list, the use of a skill at
// once or through a pick of the next left click, the Alt-click reuse of the last skill, the
// add-macro button and the skill macros of the macro window with their saved records.
#include "Interface/character/SkillUse.h"

#include <memory>
#include <optional>

#include "Interface/character/SpellCasting.h"
#include "Interface/character/V3_MacroDlg.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowSounds.h"
#include "Interface/windowkit/WindowColours.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/SaveGame.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "ui/GameIcons.h"
#include "ui/RootBoxUI.h"
#include "world/VRKPlayer.h"

namespace {

constexpr int kTextNotUsable = 440, kTextUsed = 439, kTextPick = 441, kSkillUseTextPickBusy = 444;
constexpr int kTextNoSkillSelected = 351, kTextSkillNotUsable = 352, kTextSkillGone = 353;
constexpr int kSkillUseAddMacroText = 1150, kSkillUseListHelp = 296, kSkillUseAddMacroHelp = 447;
// The statistics window's label colour, for the add-macro button's caption.
constexpr uint16_t kQuietPickSkill = 22;
constexpr size_t kNoticeBuffer = 256;

// A text that names the skill; a text that does not take one name keeps its own words and
// gets the name after them.
std::string WithSkillName(int text, const std::string& name) {
    const std::string format = LocalizedTextTable::Get(text);
    std::string out = FillChecked(format, {name}).value_or(format + " " + name);
    if (out.size() > kNoticeBuffer - 1) out.resize(kNoticeBuffer - 1);
    return out;
}

void SkillUseSetTooltip(GameUi& cell, const std::string& text) {
    cell.SetTooltipLabel(FontManager::Get().NewLabelFont0(text));
}

StaticTextUI* NewCell(const std::string& text, uint32_t colour, const std::string& tooltip) {
    auto* cell = new StaticTextUI;
    cell->centred = false;
    cell->SetText(text, colour, Global::GetInstance().GetViewWidth(), 0, false, 0, false);
    const int32_t height = cell->GetLabel() ? cell->GetLabel()->GetHeight() : 0;
    cell->SetRect(UIRect(0, 0, cell->GetTextWidth(), height));
    SkillUseSetTooltip(*cell, tooltip);
    return cell;
}

void KeepSkillValue(const skills::SkillInfo& s) {
    VRKPlayer& player = VRKPlayer::Instance();
    switch (s.id) {
        case 11: VRKPlayer::Set(player.m_skill11Value, int32_t(s.value)); break;
        case 12: VRKPlayer::Set(player.m_skill12Value, int32_t(s.value)); break;
        case 35: VRKPlayer::Set(player.m_skill35Value, int32_t(s.value)); break;
        default: break;
    }
}

// The icon of the clicked row when the click was on the icon column; null otherwise.
SkillUI* ClickedIcon(const ListUI& list) {
    if (list.GetClickedColumn() != 0) return nullptr;
    return dynamic_cast<SkillUI*>(list.GetClickedItem());
}

}  // namespace

SkillUse::SkillUse(GameUi& window)
    : window_(window),
      addMacro_(&addMacroEvent_, LocalizedTextTable::Get(kSkillUseAddMacroText), windowcolour::kTitle) {
    skillList_.SetColumns(3, 38, UIRect(0, 0, 0, 3));
    skillList_.SetColumnWidth(0, 40);
    skillList_.SetColumnWidth(1, 30);
    skillList_.SetColumnWidth(2, 146);
    for (int c = 0; c < 3; ++c) skillList_.SetColumnCentered(c, true);
    skillList_.SetHelpTextId(kSkillUseListHelp);
    addMacro_.SetTextId(kSkillUseAddMacroText);
    skillMarker_.SetSprites("V3_StatSkillListSelect", false, "");
    skillMarker_.SetRect(UIRect(0, 0, 220, 38));
    skillList_.SetSelectionMarker(&skillMarker_, 0, 0);
    tabbed::SetButtonSprites(addMacro_, "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H");
    addMacro_.SetHelpTextId(kSkillUseAddMacroHelp);
}

void SkillUse::PlaceControls(int32_t x, int32_t y) {
    skillList_.SetLayout(x, y, 20, 324, 178, 566, 338, &skillUp_, &skillDown_);
    addMacro_.SetButtonRect(UIRect(x + 474, y + 126, x + 566, y + 150));
}

CV2Sprite* SkillUse::GloveCursor() { return MouseCursor::TableSprite(MouseCursor::kGlove); }

void SkillUse::SetSkills() {
    CriticalSectionLock ui(InterfaceUiLock());
    skillList_.Clear();
    for (const skills::SkillInfo& s : skills::SkillList::Instance().Copy()) {
        const std::string tooltip = " " + s.tooltip;
        auto* icon = new SkillUI(s);
        CV2Sprite* sprite = SkillIcons().Get(s.id);
        icon->SetExternalSprite(sprite);
        if (sprite) icon->SetRect(UIRect(0, 0, sprite->GetWidth(), sprite->GetHeight()));
        SkillUseSetTooltip(*icon, tooltip);
        skillList_.AddRow(false);
        skillList_.SetLastRowCell(0, icon);
        KeepSkillValue(s);
        const uint32_t colour = skills::RowColour(s.value, s.baseValue);
        skillList_.SetLastRowCell(1, NewCell("", colour, tooltip));
        skillList_.SetLastRowCell(2, NewCell(skills::ValueText(s), colour, tooltip));
    }
}

void SkillUse::SkillListEvent::LeftClicked() {
    if (SkillUI* icon = ClickedIcon(skills_.skillList_)) skills_.OnSkillSelected(icon->Skill());
}

void SkillUse::SkillListEvent::LeftDoubleClicked() {
    if (SkillUI* icon = ClickedIcon(skills_.skillList_)) {
        const skills::SkillInfo skill = icon->Skill();
        skills_.UseSkill(skill);
    }
}

void SkillUse::OnSkillSelected(const skills::SkillInfo& skill) {
    if (skill.kind != skills::kNotUsable)
        addMacro_.Unhide(false);
    else
        addMacro_.GameUi::Hide();
}

void SkillUse::UseSkill(const skills::SkillInfo& s) {
    SpellCastWorld& world = GetSpellCastWorld();
    lastSkillId_ = s.id;
    switch (s.kind) {
        case skills::kNotUsable:
            PlayRefusalSound();
            world.Notice(LocalizedTextTable::Get(kTextNotUsable), true);
            return;
        case skills::kAtOnce:
            world.Notice(WithSkillName(kTextUsed, s.name), true);
            world.Send(skills::UseRequest(s.id, 0, 0, 0));
            return;
        case skills::kOnUnitOrPlace:
        case skills::kOnUnit: {
            auto pending = std::make_unique<skills::SkillInfo>(s);
            MouseButtonCallback callback =
                s.kind == skills::kOnUnitOrPlace ? &OnSkillTargetOrGroundPicked : &OnSkillTargetPicked;
            if (!world.ArmLeftClick(pending.get(), callback)) {
                PlayRefusalSound();
                world.Notice(LocalizedTextTable::Get(kSkillUseTextPickBusy), true);
                return;
            }
            pending.release();  // the pick callback owns it now
            world.SetCursor(GloveCursor());
            if (s.id != kQuietPickSkill) world.Notice(WithSkillName(kTextPick, s.name), true);
            CriticalSectionLock ui(InterfaceUiLock());
            if (window_.IsVisible()) window_.Hide();
            return;
        }
        default: return;
    }
}

void SkillUse::OnSkillTargetOrGroundPicked(void* skill, int) {
    RunSkillPick(static_cast<skills::SkillInfo*>(skill), true);
}

void SkillUse::OnSkillTargetPicked(void* skill, int) { RunSkillPick(static_cast<skills::SkillInfo*>(skill), false); }

void SkillUse::RunSkillPick(skills::SkillInfo* pending, bool orGround) {
    std::unique_ptr<skills::SkillInfo> skill(pending);
    SpellCastWorld& world = GetSpellCastWorld();
    world.SetCursor(nullptr);
    int32_t px = 0, py = 0;
    world.PointerPosition(px, py);
    int32_t tileX = 0, tileY = 0;
    world.ScreenToTile(px, py, tileX, tileY);

    std::optional<VRKPacket> request;
    world.LockObjects();
    const uint32_t own = world.OwnId();
    const uint32_t hover = world.HoverId();
    const auto ownX = uint16_t(world.OwnX()), ownY = uint16_t(world.OwnY());
    int16_t dx = 0, dy = 0;
    if (hover == own) {
        request = skills::UseRequest(skill->id, ownX, ownY, hover);
    } else if (hover != 0 && world.ObjectPos(hover, dx, dy)) {
        request = skills::UseRequest(skill->id, uint16_t(ownX + uint16_t(dx)), uint16_t(ownY + uint16_t(dy)), hover);
    } else if (orGround) {
        request = skills::UseRequest(skill->id, uint16_t(tileX), uint16_t(tileY), 0);
    }
    world.UnlockObjects();
    if (request) world.Send(*request);
    world.SetCursor(nullptr);
}

std::optional<skills::SkillInfo> SkillUse::ListedSkill(uint32_t skillId, int32_t& rows) {
    CriticalSectionLock ui(InterfaceUiLock());
    rows = skillList_.RowCount();
    for (int32_t r = 0; r < rows; ++r)
        if (auto* icon = dynamic_cast<SkillUI*>(skillList_.GetCell(0, r)); icon && icon->Skill().id == skillId)
            return icon->Skill();
    return std::nullopt;
}

bool SkillUse::UseListedSkill(uint32_t skillId) {
    int32_t rows = 0;
    const std::optional<skills::SkillInfo> found = ListedSkill(skillId, rows);
    if (!found) return false;
    UseSkill(*found);
    return true;
}

int32_t SkillUse::FindSkillRow() {
    int32_t rows = 0;
    const std::optional<skills::SkillInfo> found = ListedSkill(lastSkillId_.load(), rows);
    if (!found) return rows;
    if (found->kind == skills::kOnUnitOrPlace || found->kind == skills::kOnUnit)
        RunSkillPick(new skills::SkillInfo(*found), true);
    else
        UseSkill(*found);
    return rows;
}

namespace {

SkillMacroUI* NewSkillMacro(uint32_t skillId, const std::string& name) {
    auto* macro = new SkillMacroUI;
    macro->skillId = skillId;
    macro->name = name;
    CV2Sprite* sprite = SkillIcons().Get(skillId);
    macro->SetExternalSprite(sprite);
    if (sprite) macro->SetRect(UIRect(0, 0, sprite->GetWidth(), sprite->GetHeight()));
    return macro;
}

}  // namespace

void SkillUse::AddSkillMacro() {
    SpellCastWorld& world = GetSpellCastWorld();
    SkillUI* icon = ClickedIcon(skillList_);
    if (!icon) {
        PlayRefusalSound();
        world.Notice(LocalizedTextTable::Get(kTextNoSkillSelected), false);
        return;
    }
    const skills::SkillInfo& s = icon->Skill();
    if (s.kind == skills::kNotUsable) {
        PlayRefusalSound();
        world.Notice(LocalizedTextTable::Get(kTextSkillNotUsable), false);
        return;
    }
    SkillMacroUI* macro = NewSkillMacro(s.id, s.name);
    V3_MacroDlg::GetInstance().AddMacro(macro, std::string(s.name), &skillMacroEvent_, true);
}

void SkillMacroEvent::Run(MacroDataUI* macro) {
    auto* skill = dynamic_cast<SkillMacroUI*>(macro);
    if (!skill) return;
    if (skills_.UseListedSkill(skill->skillId)) return;
    PlayRefusalSound();
    GetSpellCastWorld().Notice(LocalizedTextTable::Get(kTextSkillGone), true);
}

void SkillMacroEvent::Store(const std::vector<MacroDataUI*>& macros) {
    SaveGame& save = SaveGame::GetInstance();
    for (MacroDataUI* m : macros)
        if (auto* skill = dynamic_cast<SkillMacroUI*>(m))
            save.AddSkillMacro(MacroRecordOf(*skill, skill->skillId & 0xFFFF, skill->skillId, skill->name));
}

void SkillUse::BuildSkillMacrosFromSave() {
    SaveGame& save = SaveGame::GetInstance();
    for (size_t i = 0; i < save.SkillMacroCount(); ++i) {
        const std::optional<MacroSaveRecord> r = save.GetSkillMacro(i);
        if (!r || r->sourceId == 0) continue;
        SkillMacroUI* macro = NewSkillMacro(r->sourceId, "");
        macro->name = RestoreMacroRecord(*macro, *r);
        V3_MacroDlg::GetInstance().AddMacro(macro, macro->name, &skillMacroEvent_, false);
    }
}
