// The program's world of a spell cast or a skill use: the plain world of the spell book, and the
// HUD windows under the pointer (the target frame, the party display, the life window's drag bar),
// which the character windows cannot see below them.
#include "Interface/character/SpellCasting.h"
#include "Interface/hud/V3_GroupOSDlg.h"
#include "Interface/hud/V3_LifeDlg.h"
#include "Interface/hud/V3_TargetDlg.h"
#include "app/wiring/Wiring.h"
#include "ui/GameUi.h"

namespace startup {
namespace {

bool OpenAt(GameUi& window, const UIRect& rect, int32_t x, int32_t y) {
    return window.IsVisible() && !GameUi::HasModalBox() && rect.Contains({x, y});
}

class ProgramSpellCastWorld final : public SpellCastWorld {
public:
    bool AtTargetFrame(int32_t x, int32_t y) override {
        V3_TargetDlg& frame = V3_TargetDlg::GetInstance();
        return OpenAt(frame, frame.PictureFrame().GetRect(), x, y);
    }
    bool PartyMemberAt(int32_t x, int32_t y, uint32_t& id) override {
        V3_GroupOSDlg& party = V3_GroupOSDlg::GetInstance();
        return OpenAt(party, party.GetRect(), x, y) && party.MemberAtPoint({x, y}, id);
    }
    bool AtLifeDragBar(int32_t x, int32_t y) override {
        return V3_LifeDlg::GetInstance().DragArea().GetRect().Contains({x, y});
    }
};

}  // namespace

void WireSpellCastWorld() {
    static ProgramSpellCastWorld world;
    SetSpellCastWorld(&world);
}

}  // namespace startup
