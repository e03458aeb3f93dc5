// The tooltip of a list's sort arrow ("Sort by ... up." / "... down."), from the text table as it
// reads now: windows give it as a tooltip source, so it follows a change of language.
#pragma once
#include <string>

std::string SortArrowTooltip(bool up);
