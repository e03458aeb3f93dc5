// World-graphic ids and cell positions as a map's layer files and the player's position may
// carry them: each record (id, cell x, cell y, winter, overlap) is drawn through the catalogue's
// cases, and every sprite drawn must be a member of the map view's groups.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "catalogue/WorldGraphicLoaders.h"
#include "core/Global.h"
#include "sprites/CV2Sprite.h"
#include "world/Tileset.h"

namespace {

// Aborts on a sprite outside every group of the map view.
class MemberCheck : public GraphicDrawObserver {
public:
    explicit MemberCheck(Tileset& tiles) : tiles_(tiles) {}
    void OnSprite(const CV2Sprite* sprite, int32_t, int32_t, uint8_t, const CV2Sprite*) override {
        if (!IsMember(sprite)) std::abort();
    }
    void OnPlaceholder(int32_t, int32_t) override {}
    void OnWallSet(int32_t, int32_t, int32_t, int32_t) override {}

private:
    static bool In(const CV2Sprite* s, SpriteArray& a) {
        return a.count > 0 && s >= &a.sprites[0] && s < &a.sprites[0] + a.count;
    }
    bool IsMember(const CV2Sprite* s) {
        for (int i = 0; i < Tileset::kGroundArrays; ++i)
            if (In(s, tiles_.GroundPattern(i))) return true;
        for (int f = 0; f < kWorldGraphicFamilies; ++f)
            if (In(s, tiles_.GraphicFamily(f))) return true;
        return In(s, tiles_.ObjectSprites()) || In(s, tiles_.TreeSprites()) || s == &tiles_.BlackTileSprite();
    }
    Tileset& tiles_;
};

Tileset& Tiles() {
    static Tileset* tiles = [] {
        Global::GetInstance().SetViewSize(0, 0);
        auto* t = new Tileset;
        // The cases on the catalogue's groups, every id marked loaded: no loader reads a database.
        for (int f = 0; f < kWorldGraphicFamilies; ++f) t->AllocateGraphicFamily(f, WorldGraphicFamilySize(f));
        RegisterGroundDrawCases(*t);
        RegisterHouseWallDrawCases(*t);
        RegisterDungeonDrawCases(*t);
        RegisterOpenLandDrawCases(*t);
        for (int32_t id = 0; id < Tileset::kGraphicIds; ++id) t->SetGraphicLoaded(id, true);
        t->SetDrawObserver(new MemberCheck(*t));
        return t;
    }();
    return *tiles;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Tileset& tiles = Tiles();
    while (size >= 13) {
        int32_t id = 0, x = 0, y = 0;
        std::memcpy(&id, data, 4);
        std::memcpy(&x, data + 4, 4);
        std::memcpy(&y, data + 8, 4);
        g_boWinterMode = (data[12] & 1) != 0;
        tiles.m_drawCellX = x;
        tiles.m_drawCellY = y;
        const RECT clip{0, 0, 64, 64};
        const uint8_t overlap = (data[12] & 2) != 0;
        // Small ids are the common case: fold a third of the records into the cases' range.
        if (data[12] & 4)
            id = int32_t(uint32_t(id) % 140u);
        else if (data[12] & 8)
            id = 2500 + int32_t(uint32_t(id) % 3600u);  // the wall styles
        tiles.DrawGraphic(0, 0, id, overlap ? &clip : nullptr, nullptr, nullptr, overlap, 1);
        data += 13;
        size -= 13;
    }
    return 0;
}
