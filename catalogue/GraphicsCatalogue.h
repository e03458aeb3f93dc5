// The graphics set-up of the world: equips the map view after start-up has sized it (the map
// window's layers, the view buffers, the terrain, frame and zoom surfaces, the range ellipse) and
// prepares the world-object list for a login (its object range and the own object's drawing
// values). Runs on the SecondInitObject thread.
#pragma once

class Tileset;
class VisualObjectList;

namespace catalogue {

// The layers (map window width x height cells each), the three view buffers (the view plus a
// margin of 72 cells each way), the surfaces (made through the display; none without one) and
// the range ellipse. A second call makes them again.
void InitGraphics(Tileset& tiles);
// Under the Objects lock: the object range from the view's columns and rows, and the own object's
// frame delay and surface flag.
void InitCatalogue(VisualObjectList& objects);

}  // namespace catalogue
