#include "world/SkinCatalogue.h"

#include <atomic>

namespace {
std::atomic<SkinCatalogue*> g_catalogue{nullptr};
}  // namespace

void SetSkinCatalogue(SkinCatalogue* catalogue) { g_catalogue.store(catalogue); }
SkinCatalogue* GetSkinCatalogue() { return g_catalogue.load(); }
