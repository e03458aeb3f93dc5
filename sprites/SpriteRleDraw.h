// Drawing of run-coded sprites into the locked target: checkerboard shadows, clipping run by run,
// mirroring and outlines. The run code is read once per held record into a list of drawable runs
// whose pixels are kept converted to the palette's colours, so a draw is a walk over that list
// with plain copies. Where the processor has AVX2 or AVX-512, a sprite drawn whole (inside the
// clip, no outline) goes through an image of it built once: its colours with bit masks of the
// drawn and the shadow pixels, 16 or 32 pixels a step.
//
// Run code: runs of {u16 start, u8 high, u8 low, u8 kind, [4 x high + low pixel bytes when kind is
// 0], u8 control}; kind 1 is a shadow run, other non-zero kinds have no pixels and draw nothing.
// Control 0 ends the sprite, 1 and 2 are consumed (2 moves to the next row), any other value is
// not consumed and belongs to the next run on the same row. Every read is bounded by the data's
// length; the sprite also ends after its last row.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "display/DDraw.h"
#include "sprites/SpriteDrawParams.h"

struct V2SpriteRecord;

// Colours of the 256 palette indexes (768 bytes of red, green, blue; null: grey levels) as the
// display packs them.
void BuildPaletteLut(const uint8_t* palette, uint16_t lut[256]);

// Colours of the run-coded drawers for the palette they were built from (rebuilt when the
// palette's bytes or the display's packing change), and a record's run code read once into a
// list of drawable runs with their pixels already in those colours.
struct RunColours {
    struct Run {
        uint32_t code;    // offset of the run's pixel bytes in the run code
        uint32_t colour;  // offset of its colours in `colours`
        uint16_t row;
        uint16_t start;
        uint16_t count;
        uint8_t kind;  // 0 pixels, 1 shadow
    };
    uint16_t lut[256];
    uint8_t palette[768];
    uint32_t packing = 0;
    bool valid = false;
    // The run list and the record, code and lut generation it was built from.
    const V2SpriteRecord* runsOf = nullptr;
    const uint8_t* runsCode = nullptr;
    uint32_t runsLength = 0;
    uint16_t runsWidth = 0, runsHeight = 0;
    uint32_t lutGeneration = 0, coloursGeneration = 0;
    std::vector<Run> runs;
    std::vector<uint16_t> colours;
    // For the wide drawer: the whole sprite as rows of `imageStride` colours (a multiple of
    // 32), with one bit a pixel for the pixels drawn and for the shadow pixels of either
    // checkerboard phase, and the drawn ones mirrored (built on the first mirrored draw). Built
    // for a lut generation, only when the runs of every row lie apart (imageStride 0: none).
    uint32_t imageStride = 0;
    uint32_t imageGeneration = 0;
    bool imageTried = false;
    std::vector<uint16_t> image, mirroredImage;
    std::vector<uint32_t> drawBits, mirroredDrawBits, shadowBits[2];
};

// What a sprite keeps for drawing its run code: the colours, made on its first draw that reaches
// the target's pixels, and the run list of the record it holds. The run code of a record is
// never changed in place; the holder drops the list whenever it takes a record. It takes no lock,
// as the holder's drawing takes none (see CV2Sprite.h).
class RunCodedCache {
public:
    RunCodedCache();
    ~RunCodedCache();
    RunCodedCache(const RunCodedCache&) = delete;
    RunCodedCache& operator=(const RunCodedCache&) = delete;

    // The runs of the run-coded `record` with their colours through `pal`.
    const RunColours& RunList(const V2SpriteRecord& record, const uint8_t* pal);
    // The whole-sprite image of the wide drawers for the current run list of `record` (and its
    // mirrored form when asked); false when the runs overlap. Only after RunList.
    bool RunImage(const V2SpriteRecord& record, bool mirrored);
    // Forgets the run list and the image; the colours stay.
    void DropRunList();

private:
    const uint16_t* RunLut(const uint8_t* pal);
    void BuildRunImage(const V2SpriteRecord& record);

    std::unique_ptr<RunColours> colours_;
};

// Draws the run-coded `record` at (x, y), placed by its offsets (the mirrored ones when mirrored,
// unless DrawRawPosition), with the colours of `palette` (null: the active palettes' default),
// through the holder's `cache`. Answers 0, or E_INVALIDARG for an empty wrap area, -1 when the
// target cannot be locked.
HRESULT DrawRunCoded(RunCodedCache& cache, const V2SpriteRecord& record, const uint8_t* palette, int32_t x, int32_t y,
                     const SpriteDrawParams& params, bool mirrored);
