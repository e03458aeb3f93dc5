#include "sprites/SpriteDrawParams.h"

uint8_t g_boPlainSpriteDraw = 0;
thread_local uint8_t g_boOverlapMode = 0;
