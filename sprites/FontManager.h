// The twelve fonts in which windows, widgets, chat lines and speech over characters are written.
// Each sits in a font slot (a variable holding a font handle) whose address labels and measuring
// functions keep, so everything that shows text refers to its font by slot. Slot addresses stay
// valid for the manager's whole life.
//
// CreateFonts runs once on the loader thread before any label exists; the slots are read-only
// afterwards, so the factories may be called from any thread. Clear runs at shutdown after drawing
// has stopped.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/TemplateList.h"
#include "display/TextFont.h"
#include "platform/PortableText.h"

class TextLabel;

class FontManager {
public:
    using HFONT = qyx::platform::HFONT;
    static constexpr int kSlotCount = 12;

    static FontManager& Get();
    FontManager();
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // Enumerates the machine's fonts and fills the twelve slots (replacing fonts made before).
    void CreateFonts();
    // Fills the slot from the named face (byte for byte), else from "System" (antialiased, not
    // bold); without "System" the slot stays as it is.
    void CreateFontInSlot(const char* face, HFONT* slot, double height, bool bold, bool antialias);
    // Deletes the enumerated fonts and the slots' handles (the slots become null).
    void Clear();

    HFONT GetDialogFont() const { return slots_[4]; }
    HFONT* GetNpcDialogFontSlot() { return &slots_[7]; }
    HFONT* GetSlot(int index) { return index >= 0 && index < kSlotCount ? &slots_[size_t(index)] : nullptr; }

    // New labels the caller owns. The two with a text set it (when not empty) in 0x7BA5CF on an
    // opaque background, wrapped to the view width.
    TextLabel* NewLabelFont0(std::string_view text);
    TextLabel* NewLabelFont1();
    TextLabel* NewLabelFont2();
    TextLabel* NewLabelFont3();
    TextLabel* NewLabelFont5();
    TextLabel* NewLabelFont6();
    TextLabel* NewLabelFont8();
    TextLabel* NewLabelFont9();
    TextLabel* NewLabelFont9WithText(std::string_view text);
    TextLabel* NewLabelFont10();
    TextLabel* NewLabelFont11();

    // Appends one enumerated font to the manager's list (param: the manager); answers 1.
    static int FontManagerEnumProc(const qyx::platform::LOGFONTA* logfont, const void* metrics, uint32_t fontType,
                                   intptr_t param);
    TemplateList<FontEntry>& GetEnumeratedFonts() { return fonts_; }

private:
    const FontEntry* Find(const char* face);
    TextLabel* NewLabelWithText(int slot, std::string_view text);
    void DeleteEntries();

    TemplateList<FontEntry> fonts_;
    std::array<HFONT, kSlotCount> slots_{};
};

// A copy of the description with width 0, the height (truncated), antialiased or not, bold or
// normal weight, made into a handle stored in the slot.
void CreateSizedFont(qyx::platform::HFONT* slot, const qyx::platform::LOGFONTA& logfont, double height, bool bold,
                     bool antialias);
