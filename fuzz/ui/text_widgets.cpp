// Server chat text through the text page and typed characters through the edit field, both
// arbitrary: the page wraps, trims and draws every message (colour tags, braces and quote marks
// replayed across scrolled-away lines) and reports clicked senders without reading past its
// lines; the field never holds more than its maximum, and a numeric field holds only grouped
// digits that fit 64 bits.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "bench/Interface/BenchScreen.h"
#include "core/Global.h"
#include "core/StringUtils.h"
#include "display/IDirectXDraw.h"
#include "ui/EditUI.h"
#include "ui/TextPageUI.h"
#include "ui/UiState.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static BenchScreen screen(640, 480);
    if (size < 2) return 0;
    const int32_t height = data[0];  // 0 to 255 pixels: pages lower than a line too
    const uint8_t mode = data[1];
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);

    TextPageUI page(EmptyEvent::Instance());
    page.SetLayout(0, 0, 20, 0, 0, 20 + (mode & 0x7F) * 4, height, nullptr, nullptr, 0, 0, true, (mode & 0x80) != 0);
    size_t start = 0;
    int messages = 0;
    while (start <= rest.size() && messages < 1500) {
        size_t end = rest.find('\n', start);
        if (end == std::string_view::npos) end = rest.size();
        const std::string text(rest.substr(start, end - start));
        page.AddText(text.substr(0, 8), MixedText{{text, false}}, 0x00FF00, "", true);
        ++messages;
        start = end + 1;
    }
    Check(page.EntryCount() <= TextPageUI::kMaxEntries);
    for (uint32_t position : {0u, 1u, 7u, 0xFFFFFFFFu}) {
        page.SetPosition(static_cast<int32_t>(position));
        page.Draw(nullptr);
        page.LeftButtonUp({10, height / 2});
        (void)page.GetClickedSender();
        (void)page.GetClickedLine();
    }
    page.Rewrap();

    EditUI field("", 18 + (mode & 0x1F));
    field.SetNumeric((mode & 1) != 0);
    field.SetRect({0, 0, 60, 16});
    for (char c : rest) {
        switch (static_cast<uint8_t>(c) % 7) {
            case 0: field.MoveCaret(static_cast<int8_t>(c), (mode >> 1) & 1); break;
            case 1: field.DeleteAtCaret(); break;
            default: field.OnChar(c); break;
        }
        Check(field.GetShownText().size() <= field.GetMaxLength() || field.IsNumeric());
        Check(field.GetCaret() <= field.GetShownText().size());
        if (field.IsNumeric()) {
            Check(field.GetText().size() <= EditUI::kMaxDigits);
            Check(field.GetShownText() == EditUI::RegroupDigits(field.GetText()));
        }
    }
    field.Draw(nullptr);
    return 0;
}
