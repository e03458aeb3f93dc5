// Where pasted text goes: the text prompt while it is shown, else the quantity prompt while it is
// shown (each character through the prompt's own input rules), else the main bar's chat input
// while the bar is shown (each character as if typed into the bar: the chat line, or the name
// field in page mode while it has the typing).
#pragma once
#include "core/WindowEvents.h"

// The caller holds the UI lock while the targets are fed.
PasteTargets PromptPasteTargets();
