// The one translation unit that compiles the MP3 decoder's implementation, without the audio
// device, engine and other decoders of its library.
#define MA_NO_DEVICE_IO
#define MA_NO_THREADING
#define MA_NO_ENGINE
#define MA_NO_NODE_GRAPH
#define MA_NO_RESOURCE_MANAGER
#define MA_NO_GENERATION
#define MA_NO_ENCODING
#define MA_NO_WAV
#define MA_NO_FLAC
#define MINIAUDIO_IMPLEMENTATION
#include <miniaudio/miniaudio.h>

#include "SoundEngine/Mp3Decoder.h"

#include <new>

struct Mp3Decoder {
    ma_dr_mp3 mp3;
};

Mp3Decoder* Mp3DecoderOpenFile(const char* path) {
    auto* d = new (std::nothrow) Mp3Decoder;
    if (!d) return nullptr;
    if (!path || !ma_dr_mp3_init_file(&d->mp3, path, nullptr)) {
        delete d;
        return nullptr;
    }
    return d;
}

Mp3Decoder* Mp3DecoderOpenMemory(const void* data, size_t size) {
    if (!data || size == 0) return nullptr;
    auto* d = new (std::nothrow) Mp3Decoder;
    if (!d) return nullptr;
    if (!ma_dr_mp3_init_memory(&d->mp3, data, size, nullptr)) {
        delete d;
        return nullptr;
    }
    return d;
}

uint32_t Mp3DecoderChannels(const Mp3Decoder* d) { return d ? d->mp3.channels : 0; }
uint32_t Mp3DecoderSampleRate(const Mp3Decoder* d) { return d ? d->mp3.sampleRate : 0; }
uint64_t Mp3DecoderFrameCount(Mp3Decoder* d) { return d ? ma_dr_mp3_get_pcm_frame_count(&d->mp3) : 0; }
uint64_t Mp3DecoderRead(Mp3Decoder* d, uint64_t frames, float* out) {
    return (d && out) ? ma_dr_mp3_read_pcm_frames_f32(&d->mp3, frames, out) : 0;
}
bool Mp3DecoderSeek(Mp3Decoder* d, uint64_t frame) { return d && ma_dr_mp3_seek_to_pcm_frame(&d->mp3, frame); }
void Mp3DecoderClose(Mp3Decoder* d) {
    if (!d) return;
    ma_dr_mp3_uninit(&d->mp3);
    delete d;
}
