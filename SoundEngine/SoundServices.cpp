#include "SoundEngine/SoundServices.h"

#include <atomic>

#include "core/CharacterOptions.h"
#include "core/ProcessState.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"
#include "platform/PathResolve.h"
#include "platform/Platform.h"
#include "SoundEngine/Mixer.h"
#include "platform/TraceLog.h"

namespace {
// Never destroyed: threads that outlive static destruction may still ask.
SoundServices& Live() {
    static SoundServices* services = new SoundServices;
    return *services;
}
std::atomic<bool> g_threadDone[2] = {true, true};  // refill (5), fade (6)
}  // namespace

SoundServices& GetSoundServices() { return Live(); }
void SetSoundServices(const SoundServices& services) { Live() = services; }

namespace sound {
bool IsQuitting() { return Live().isQuitting ? Live().isQuitting() : g_boQuitApp.load(); }

void MarkThreadRunning(int n) {
    if (n == 5 || n == 6) g_threadDone[n - 5].store(false);
    if (Live().markThreadRunning) Live().markThreadRunning(n);
}
void MarkThreadDone(int n) {
    if (n == 5 || n == 6) g_threadDone[n - 5].store(true);
    if (Live().markThreadDone) Live().markThreadDone(n);
}
bool IsSoundThreadDone(int n) { return (n == 5 || n == 6) ? g_threadDone[n - 5].load() : true; }

bool IsInGame() { return Live().isInGame ? Live().isInGame() : false; }
bool GetMuted() { return Live().getMuted ? Live().getMuted() : CharacterOptions::Instance().GetMuted(); }
int GetSoundVolume() {
    return Live().getSoundVolume ? Live().getSoundVolume() : CharacterOptions::Instance().GetSoundVolume();
}
int GetMusicVolume() {
    return Live().getMusicVolume ? Live().getMusicVolume() : CharacterOptions::Instance().GetMusicVolume();
}
int GetAmbiantFxVolume() {
    return Live().getAmbiantFxVolume ? Live().getAmbiantFxVolume() : CharacterOptions::Instance().GetAmbiantFxVolume();
}
bool GetOldMusic() { return Live().getOldMusic ? Live().getOldMusic() : CharacterOptions::Instance().GetOldMusic(); }

std::string SoundFxPath(const std::string& name) {
    return Live().soundFxPath ? Live().soundFxPath(name) : UserSettings::Instance().GetSoundFxPath(name);
}
std::string MusicPath(const std::string& name) {
    return Live().musicPath ? Live().musicPath(name) : UserSettings::Instance().GetMusicPath(name);
}

bool FileExists(const std::string& path) {
    return Live().fileExists ? Live().fileExists(path) : ::FileExists(qyx::platform::ResolvePathIgnoringCase(path));
}
std::string ResolvePath(const std::string& path) {
    if (Live().resolvePath) return Live().resolvePath(path);
    std::string resolved = qyx::platform::ResolvePathIgnoringCase(path);
    return ::FileExists(resolved) ? resolved : std::string();
}

bool StartAudio() {
    if (Live().startAudio) return Live().startAudio();
    return qyx::platform::StartAudio(&MixerAudioCallback, nullptr);
}
void Trace(const std::string& line) {
    if (Live().trace)
        Live().trace(line);
    else
        qyx::platform::TraceLog("%s", line.c_str());
}

bool PlayerTile(int& x, int& y) {
    if (Live().playerTile) return Live().playerTile(x, y);
    x = y = 0;
    return false;
}
int MusicArea(int x, int y) { return Live().musicArea ? Live().musicArea(x, y) : 9; }
int AmbienceArea(int x, int y) { return Live().ambienceArea ? Live().ambienceArea(x, y) : 0; }
}  // namespace sound
