// NPC speech, arbitrary: the box parses, lays out and hit-tests any text; it never shows more than
// 25 lines, every link index of a glyph is valid, and a hit answers the box's own speaker.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Interface/chat/NpcDialogBox.h"
#include "bench/display/CountingTextDevice.h"
#include "core/Global.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CountingTextDevice device;  // measured without the machine's fonts
    if (size == 0) return 0;
    Global::GetInstance().SetViewSize(640, 480);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    NpcDialogBox box;
    std::string log;
    const int32_t speakerId = (data[0] & 2) ? 77 : 0;
    box.ParseText(text, 0, data[0] & 1, speakerId, log);
    if (box.LineCount() > 25) std::abort();
    for (const DialogLine& line : box.Lines())
        for (const DialogGlyph& g : line)
            if (g.link >= int32_t(box.Links().size())) std::abort();
    std::string send;
    int32_t speaker = 0;
    for (int32_t y = 0; y < 60; y += 7) {
        if (box.HitKeyword(77, 10, y, send, speaker) && speaker != speakerId) std::abort();
    }
    box.HitKeyword(0, 10, 10, send, speaker);
    return 0;
}
