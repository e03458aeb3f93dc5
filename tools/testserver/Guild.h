// What the test server answers for the guild window and the list of all guilds. The player starts
// in no guild: the first request for the guild data (126) is answered with an empty guild and an
// invitation (127) into the demo guild; accepting it (128) joins, and every later change (130
// kick, 131 rank, 132 note, 239 description, 240 flags) is kept and sent back as a new 126; a
// description also opens the settings again (239). 129 declines an invitation or leaves. 133 sends
// the log (clear, lines, show) and 259 the list of all guilds.
#pragma once
#include <cstdint>
#include <vector>

#include "Network/VRKPacket.h"

namespace testguild {
// Answers 126 to 133, 239, 240 and 259; false for any other request.
bool Answer(uint16_t id, const VRKPacket& request, std::vector<VRKPacket>& replies);
// Back to no guild (a new run of the scripted server).
void Reset();
}  // namespace testguild
