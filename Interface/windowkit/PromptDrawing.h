// Small drawing and set-up steps the shared prompts and viewers have in common: the three-picture
// buttons, their captions and the window title written on the back buffer after the pictures.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "ui/ButtonUi.h"

namespace prompts {

// The normal, pressed and hover pictures of a button.
void SetButtonPictures(ButtonUi& button, const std::string& normal, const std::string& pressed,
                       const std::string& hover);
// The captions of the visible buttons, on the back buffer (nothing without a display).
void DrawCaptions(std::initializer_list<ButtonUi*> buttons);
// A window title in the dialog font at (x, y), transparent background.
void DrawTitle(int32_t x, int32_t y, const std::string& text, uint32_t colour);
// The localized text of an id.
std::string Text(int id);

}  // namespace prompts
