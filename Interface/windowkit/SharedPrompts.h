// The prompts every family shares (the value and slider prompts, the confirmation, the choice
// list), built once with the root's windows.
#pragma once

// Builds the four prompts (each adds itself to the root), after the families' windows.
void BuildSharedPrompts();
// A text or quantity prompt is shown.
bool PromptVisible();
