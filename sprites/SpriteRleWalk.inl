// The walk of a run-coded draw over its run list, included into one function per instruction
// set: that function names the copy routines as `Ops` (Copy, CopyMirrored, Shadow) and holds the
// draw's state as `w` (a RunWalk). Written once so that every instruction set draws alike.
for (const RunColours::Run* run = w.first; run != w.last; ++run) {
    const int64_t ty = w.sy + run->row;
    if (ty >= w.clipBottom) break;  // rows only grow along the list
    if (ty < w.clipTop) continue;
    const int64_t start = run->start, n = run->count;
    const int64_t lo = start > w.colLo ? start : w.colLo;
    const int64_t hi = start + n < w.colHi ? start + n : w.colHi;
    if (lo >= hi) continue;
    const bool cutRight = start + n > w.colHi;  // the run reaches past the column limit
    const bool cutLeft = start < w.colLo;
    uint16_t* rowPtr = w.pixels + ptrdiff_t(ty) * w.pitch;
    const int count = int(hi - lo);
    if (!w.mirrored) {
        uint16_t* out = rowPtr + (w.sx + lo);
        if (run->kind == 1) {
            if (w.shadows) Ops::Shadow(out, count, (ty & 1) != 0);
        } else {
            if (!w.outlineOnly) Ops::Copy(out, w.colours + run->colour + (lo - start), count);
            if (w.outline) {
                if (!cutRight) out[0] = w.outlineColour;
                out[count - 1] = w.outlineColour;
            }
        }
    } else if (run->kind == 0) {
        // Source column c lands on target column sx + W - 1 - c.
        uint16_t* out = rowPtr + (w.sx + w.width - 1 - lo);
        if (!w.outlineOnly) Ops::CopyMirrored(out, w.colours + run->colour + (lo - start), count);
        if (w.outline) {
            if (!cutRight) out[0] = w.outlineColour;
            if (!cutLeft) out[-(count - 1)] = w.outlineColour;
        }
    }
}
