#include "world/ObjectMapView.h"

#include <atomic>

namespace {
std::atomic<ObjectMapView*> g_objectMapView{nullptr};
}  // namespace

void SetObjectMapView(ObjectMapView* view) { g_objectMapView.store(view); }
ObjectMapView* GetObjectMapView() { return g_objectMapView.load(); }
