// The options whose choice changes several HUD windows at once: which map window shows, the
// values and bars the life displays show, and the compact life display in play. The option rows
// (OptionCatalogue) and the options window (ApplyAll) apply them through these.
//
// Locks: each takes the UI lock itself (it is re-entrant).
#pragma once
#include <cstdint>

namespace options {

// RADAR off hides both map windows; on, RADAR_OLD shows the old map window and hides the radar,
// or the other way round.
void ApplyRadarChoice();

// Each stores the option, then clears the texts of the windows that show it (or shows or hides
// the life window for the HP bar).
void SetShowHpMpValues(bool on);
void SetShowMinHpMpValues(bool on);
void SetShowMinAcValues(bool on);
void SetHpBar(bool on);

// A size already chosen turns the compact display off (0) and hides it; another size is stored
// and shown (the others hide themselves at their next draw). A size outside 1..3 does nothing.
void SelectMinLifeDlg(uint8_t size);

}  // namespace options
