// What the sound area asks of the rest of the program. Each hook left empty answers from the
// program's own services where the sound area can reach them (the quit flag, the per-character
// options, the folders of the client settings, the platform's path resolution, trace log and
// audio stream) and otherwise with the value a fresh program has (not in game, no map, thread
// marks kept here only). The start-up code fills in the hooks that reach higher areas: the
// in-game flag, the exit state's thread-done flags, the player's tile and the map's area codes.
//
// Set the hooks before the sound threads start; they are read without a lock afterwards.
#pragma once
#include <functional>
#include <string>

struct SoundServices {
    // The process-wide quit flag: the sound threads leave their loops once it is set, and
    // sound buffers stop freeing mixer voices.
    std::function<bool()> isQuitting;
    // Thread-done flags of the exit state: the refill thread is 5, the fade thread 6.
    std::function<void(int)> markThreadRunning;
    std::function<void(int)> markThreadDone;
    // The player is in the world (not on the login or character screens).
    std::function<bool()> isInGame;

    // Per-character sound options: mute switch, and volume steps 0 to 20.
    std::function<bool()> getMuted;
    std::function<int()> getSoundVolume;
    std::function<int()> getMusicVolume;
    std::function<int()> getAmbiantFxVolume;
    std::function<bool()> getOldMusic;

    // Sound-effect and music folders (program folder + "Sounds/Fx" or "Sounds/Music"),
    // joined with the given name when it is not empty.
    std::function<std::string(const std::string&)> soundFxPath;
    std::function<std::string(const std::string&)> musicPath;
    // The path of an existing file whose components match without regard to case, or "".
    std::function<std::string(const std::string&)> resolvePath;
    std::function<bool(const std::string&)> fileExists;

    // Opens the platform audio output (true when it is open). Empty: the platform's SDL audio
    // stream, with the mixer as its callback.
    std::function<bool()> startAudio;
    // One line of the platform trace log.
    std::function<void(const std::string&)> trace;

    // The own character's tile and the area codes of the map at a tile.
    std::function<bool(int& x, int& y)> playerTile;
    std::function<int(int x, int y)> musicArea;
    std::function<int(int x, int y)> ambienceArea;
};

// The hooks in force (a copy is not taken: callers read the live object).
SoundServices& GetSoundServices();
// Replaces every hook at once (tests reset them with a default-constructed value).
void SetSoundServices(const SoundServices& services);

// Hook readers with the defaults filled in.
namespace sound {
bool IsQuitting();
void MarkThreadRunning(int n);
void MarkThreadDone(int n);
bool IsInGame();
bool GetMuted();
int GetSoundVolume();
int GetMusicVolume();
int GetAmbiantFxVolume();
bool GetOldMusic();
std::string SoundFxPath(const std::string& name);
std::string MusicPath(const std::string& name);
std::string ResolvePath(const std::string& path);
bool FileExists(const std::string& path);
bool StartAudio();
void Trace(const std::string& line);
bool PlayerTile(int& x, int& y);
int MusicArea(int x, int y);
int AmbienceArea(int x, int y);

// The thread-done flags of the two sound-manager threads, for the exit state to read:
// true while the thread is not running (before it starts and after it has ended).
bool IsSoundThreadDone(int n);
}  // namespace sound
