// The prompts every family shares (the value and slider prompts, the confirmation, the choice
// list), built once with the root's windows.
#pragma once
#include <cstdint>
#include <string>

class BoxUi;

// Builds the four prompts (each adds itself to the root), after the families' windows.
void BuildSharedPrompts();
// A text or quantity prompt is shown.
bool PromptVisible();

// The confirmation box for `owner` (made its modal box when there is one), with the texts `yesText`
// and `noText` on its buttons, at (x, y).
void OpenSharedConfirm(BoxUi* owner, const std::string& message, int yesText, int noText, int32_t x, int32_t y,
                       int mode);
// The same, in the centre of the view.
void OpenCentredConfirm(BoxUi* owner, const std::string& message, int yesText, int noText, int mode);
