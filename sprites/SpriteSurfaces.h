// Surfaces for the sprite drawers: scratch surfaces, and surfaces locked whole.
#pragma once
#include <cstdint>

#include "display/DDraw.h"

// A system-memory surface of w x h from the display object; null (and a logged error naming
// `context`) when it cannot be made.
DDrawSurface* MakeTempSurface(int w, int h, const char* context);

// A surface locked whole: its pixels, size and pitch (in pixels). `surface` is set only while it
// is locked.
struct LockedSurface {
    DDrawSurface* surface = nullptr;
    uint16_t* p = nullptr;
    int w = 0, h = 0, pitch = 0;
    DDSURFACEDESC2 desc{};
};

// Locks `s` whole into `out` (false, and `out` empty, when it cannot). `flags` add to DDLOCK_WAIT:
// DDLOCK_READONLY for a surface only read, kLockNotesWrites for one whose writes the caller notes
// (NoteDrawnBox).
bool LockWholeSurface(DDrawSurface* s, LockedSurface& out, DWORD flags = 0);
// Notes a drawer's write of the box [left, right) x [top, bottom), cut to `clip`, on a surface whose
// writes are tracked.
void NoteDrawnBox(DDrawSurface* s, int64_t left, int64_t top, int64_t right, int64_t bottom, const RECT& clip);
// Unlocks what LockWholeSurface locked of the two.
void UnlockBothSurfaces(LockedSurface& a, LockedSurface& b);
