// The build's patch-list key (empty unless MORVANE_PATCH_PUBLIC_KEY was given), alone in its
// translation unit: see launcher/PatchKey.h.
#include "launcher/PatchKey.h"

#include "launcher/BuildValues.h"

const char* BuiltInPatchPublicKey() { return MORVANE_PATCH_PUBLIC_KEY; }
