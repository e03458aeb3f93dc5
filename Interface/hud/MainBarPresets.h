// The game's Escape rule on the main bar: with no ordinary window open, Escape steps through eight
// display presets of the chat log, the radar, the macro row, the top experience bar and the chat
// line; a chat log docked on the bar moves with the macro row.
#pragma once
#include <functional>
#include <utility>

class BoxUi;
class MainBarExperience;

class MainBarPresets {
public:
    static constexpr int kDisplayPresets = 8;

    // `bar` is the main bar (its place tells whether the chat log is docked), `experience` its
    // experience bar (shown at the top by some presets) and `reopen` opens the bar again after a
    // preset is applied.
    MainBarPresets(BoxUi& bar, MainBarExperience& experience, std::function<void()> reopen)
        : bar_(bar), experience_(experience), reopen_(std::move(reopen)) {}
    MainBarPresets(const MainBarPresets&) = delete;
    MainBarPresets& operator=(const MainBarPresets&) = delete;

    // Escape: false (nothing changed) when an ordinary window or the large map is open; else the
    // next display preset is applied and true.
    bool OnEscape();
    // The preset that the five display options form (0 for a combination outside the table).
    static int CurrentDisplayPreset();
    // Whether the chat log's stored rectangle sits on the bar (it then moves with the macro row).
    bool IsChatLogDocked();

private:
    BoxUi& bar_;
    MainBarExperience& experience_;
    std::function<void()> reopen_;
};
