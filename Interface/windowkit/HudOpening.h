// The HUD windows opened as a character enters the game: at the enter-game reply of an entry that
// is no reload, with the root's windows started afresh, and once the entry after a reload is
// placed. The chat window opens with its saved channels and page state (requests 48, 86 and 89).
#pragma once

// Takes the save lock, then the UI lock: the chat window reads the save game's chat lists while
// it opens. `afresh`: the root's windows start afresh first (RootBoxUI::Reset).
void OpenHudWindowsAtEntry(bool afresh);
