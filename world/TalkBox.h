// The framed talk box of a world object (the chat windows build it): its text with keyword links,
// drawn centred above the object. The world keeps one per talking object through this interface;
// the chat windows register the factory. Without one, a plain box keeps the text and draws
// nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "display/DDrawTypes.h"

class TalkBox {
public:
    virtual ~TalkBox() = default;
    // Parses a talk text (keyword links between at-signs) and shows it; `shown` receives the text
    // as shown.
    virtual void ParseText(const std::string& text, uint32_t colour, int flag, int mode, std::string& shown) = 0;
    virtual void SetText(const std::string& text, uint32_t colour, int flag, int width) = 0;
    virtual void Draw(int32_t x, int32_t y, const RECT* clip) = 0;
    // True when (x, y) hits a keyword; its text and id are returned.
    virtual bool HitKeyword(bool force, int32_t x, int32_t y, std::string& keyword, int32_t& id) = 0;
    virtual const std::string& GetText() const = 0;
    // The box's width and height in pixels.
    virtual int32_t BoxWidth() = 0;
    virtual int32_t BoxHeight() = 0;
    // The lines of the text as laid out (0 for a box that draws nothing).
    virtual uint32_t LineCount() const { return 0; }
};

using TalkBoxFactory = std::unique_ptr<TalkBox> (*)();
void SetTalkBoxFactory(TalkBoxFactory factory);
std::unique_ptr<TalkBox> MakeTalkBox();
