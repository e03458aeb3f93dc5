// The base of the world's adapters, one adapter a file, made once by TheWorldAdapters()
// (WorldAdapters.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Interface/windowkit/Notices.h"
#include "app/wiring/WorldAdapters.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace startup {

// What the adapters share: the map view, the object list and the options.
class WorldAdapterBase {
public:
    WorldAdapterBase(Tileset& tiles, VisualObjectList& objects, const WorldEntryOptionsHolder& options)
        : tiles_(tiles), objects_(objects), options_(options) {}

protected:
    std::shared_ptr<const WorldEntryOptions> Options() const { return options_.Get(); }
    // A localized text, through the options' text when they have one.
    std::string Text(int id) const {
        const std::shared_ptr<const WorldEntryOptions> o = Options();
        return o->text ? o->text(id) : LocalizedTextTable::Get(id);
    }
    // A line of the program for the chat log, with its copy over the game view, through the
    // options' chat line when they have one.
    static void ChatLine(const WorldEntryOptions& o, const std::string& text, uint32_t colour) {
        if (o.chatLine)
            o.chatLine(text, colour);
        else
            Notices::PostInColour(text, colour, Notices::Style::kOnScreen);
    }
    // The whole view is shown again after a jump, with the object range that goes with it.
    void ApplyView() {
        const Global& g = Global::GetInstance();
        tiles_.SetViewWindow(g.GetViewCellsX(), g.GetViewCellsY());
    }

    Tileset& tiles_;
    VisualObjectList& objects_;
    const WorldEntryOptionsHolder& options_;
};

}  // namespace startup
