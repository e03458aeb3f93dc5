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
    // Parses a talk text and shows it: keyword mode (an NPC's links), the speaker's object id (0
    // for plain speech); `logText` receives the text the chat log shows instead (may be empty).
    virtual void ParseText(const std::string& text, uint32_t colour, int keywordMode, int speakerId,
                           std::string& logText) = 0;
    virtual void SetText(const std::string& text, uint32_t colour, int keywordMode, int speakerId) = 0;
    virtual void Draw(int32_t x, int32_t y, const RECT* clip) = 0;
    // True when (x, y) hits a link: the text to send and the NPC's id are returned (else empty and
    // 0). With no conversation partner (talkTargetId 0) an NPC's box drops its links.
    virtual bool HitKeyword(uint32_t talkTargetId, int32_t x, int32_t y, std::string& sendText, int32_t& speakerId) = 0;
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
