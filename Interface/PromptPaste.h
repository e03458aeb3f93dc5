// Where pasted text goes among the prompts: the text prompt while it is shown, else the quantity
// prompt while it is shown (each character through the prompt's own input rules).
#pragma once
#include "core/WindowEvents.h"

// The caller holds the UI lock while the targets are fed; the chat input target stays empty.
PasteTargets PromptPasteTargets();
