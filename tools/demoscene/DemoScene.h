// The demo world played in one process, without a window, a socket or a timer: the client's own
// areas wired as at start-up over the stand-in data of tools/demodata (written into the install
// folder's "Game Files" where missing), the local test server's script answering every request
// the client sends, and a hand-driven clock. Every step is a fixed sequence of messages and world
// ticks, so the same steps always draw the same frame: the golden-frame test and the frame
// benchmark drive it.
//
// One scene per process: it sets up the program-wide singletons (display, map view, world
// objects, the dispatcher, the interface root) and takes them down again when it goes.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/RenderFrame.h"

class VRKPacket;

namespace demoscene {

struct SceneOptions {
    int width = 1024;
    int height = 768;
    // Seeds the program's random numbers.
    uint32_t seed = 1;
    // Draws the interface (the HUD windows and the chat log) over the world.
    bool interface = true;
    // Makes the character a game master once in the world, as the run's test server does, with the
    // server's side of the game-master panel answering its lists ("gm ..." words among them).
    bool gameMaster = false;
    // The language of the texts, as qyx.ini's GAME_LANGUAGE (0 English, 1 French): the windows
    // the scene builds show the stand-in texts in it, and the game's own lines are drawn in it.
    int language = 0;
    // Called with true just before the graphics catalogue and the terrain load their tables, and
    // with false once they have (a test telling their preloads from what the windows and the world
    // ask for).
    std::function<void(bool loading)> catalogueLoading;
    // Draws the overlays the render thread puts over the world's frames besides the windows: the
    // zone banner after a zone change and the connection signs.
    bool overlays = false;
    // Pictures the scene's sprite database does not hold, as if the data lacked them: a check of
    // the pictures a run asks for must name each. The first scene of a process decides (the
    // database is the process's).
    std::set<std::string> withheldPictures;
};

// A frame as 8-bit red, green and blue, row after row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

class DemoScene {
public:
    explicit DemoScene(SceneOptions options = {});
    ~DemoScene();
    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    // False (with the reason) when the data could not be written or the world not entered.
    bool Ready() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    // Enters the world with the test server's arrival: the enter-game reply and what follows it,
    // and the first beat of its world life (guide, monsters, sword, door).
    bool Enter();
    // `steps` steps of the keyboard walk in a wire direction (1 north, clockwise to 8), each
    // answered by the server and drawn to its end.
    bool Walk(int direction, int steps);
    // One step of the walk in a wire direction, answered by the server, of which only the first
    // `frames` frames are drawn: the view stops where its scroll stands then (mid-step).
    bool StepFrames(int direction, int frames);
    // A left click on the world at view pixel (x, y): the mouse takes the press and the release,
    // the world mouse pass acts on the click and the game thread's movement steps walk to the cell
    // clicked, each step answered by the server and drawn to its end. False when the walk did not
    // end on that cell.
    bool ClickWalk(int x, int y);
    // The step requests of the walk (ids 211 to 218) the client has sent so far.
    int StepRequests() const;
    // A blow at the object `id` in view, as a click on it sends it (request 24 with its cell; with
    // a bow in the hands the click shoots at once), answered by the server (the missile of the
    // blow, message 96), then `frames` world ticks, each drawn: the missile flies to the target.
    // False when the object is not in view or an answer failed.
    bool Attack(uint32_t id, int frames);
    // The spell `spell` cast from the spell book on the object `id` in view, as the click of the
    // hand cursor sends it (request 32 with its cell), answered by the server, then `frames`
    // world ticks, each drawn. False when the object is not in view or an answer failed.
    bool Cast(uint16_t spell, uint32_t id, int frames);
    // The pointer moved over the object `id` in view, no button down, and the world mouse pass run
    // on it, as the mouse thread and the game thread do: the object is the hovered one, whose marks
    // (its health bar, its combat-mode marker) the next frames draw; then `frames` frames drawn.
    // False when no cell of the view (outside the windows) picks the object.
    bool Point(uint32_t id, int frames);
    // A double click on the object `id` in view through the mouse and the world mouse pass, with
    // the options' target lock on as the player turns it on: the object becomes the selected
    // target (its target frame drawn), and the click's attack on it is sent and played as Attack
    // does (a blow, or a shot with a bow in the hands). The target lock goes back to what it was.
    // False when the object is not in view, it was not selected or an answer failed.
    bool Select(uint32_t id, int frames);
    // Ctrl and the attack-mode key ("Combat mode", A unless changed), pressed as the window thread
    // hands it to the world's keys: the key's request (198) goes to the script, whose answer turns
    // every unit hostile (or back). False before the entry, when the key did nothing or an answer
    // failed.
    bool PressCombatKey();
    // A line typed into the chat and sent: the server says it back as the character's speech, and
    // a word of the test server's (a chest, the merchant, a trainer, a question...) opens what it
    // opens in the run.
    bool Say(const std::string& line);
    // The other player of the test server (the passer-by) says a line.
    bool Overhear(const std::string& line);
    // The next `count` beats of the world's life after the entry as the run's test server plays
    // them (creatures, the passer-by and the visitors, life and mana, effects, experience, the
    // character sheet's values, the passer-by in the party, her whisper and the channels' lines,
    // the arena's match once due, a death asked for with "die"; no prompt and no question).
    bool Beats(int count);
    // Moves the clock on by whole world ticks, updating the world objects at each.
    void Ticks(int count);
    // Opens the inventory window over the world (its refresh thread ends with the scene).
    bool OpenInventory();
    // Opens the character sheet over the world with the server's answers to its opening requests
    // (skill list, power values, status), which fill its values.
    bool OpenCharacterSheet();
    // Right-clicks an item (by its id) as the inventory does: asks the server for its information,
    // whose answer opens the item information window at the next frame; false when it did not open.
    bool OpenItemInformation(uint32_t itemId);
    // Opens the quest book at a page (0 the list, 1 the quests' steps, 2 the names and levels) as
    // its page buttons do: the page's request goes to the script, whose answer fills the page and
    // opens it; false when it did not open.
    bool OpenQuestPage(int page);
    // Opens the help book at a page, as F1 does at page 1 (its pages are the stand-in ones).
    bool OpenHelpBook(int page);
    // A step of the player's (a window opened, a button pressed) under the UI lock, then the
    // server's answers to the requests it sent; false before the entry or when an answer failed.
    // The scene has no connection: what a window sends on it (its opening requests among them)
    // goes nowhere, and a window filled by such answers has an Open step of its own here.
    bool Act(const std::function<void()>& step);

    // One frame into the back buffer: the world (terrain, objects, lights, labels) and, when
    // asked for, the interface.
    void DrawFrame();
    // The back buffer as it stands.
    Image Grab() const;
    // The render thread's hooks of that frame (no flip, no screen overlays), for a render loop of
    // its own.
    const RenderHooks& FrameHooks() const;

    // The character's cell.
    int PlayerX() const;
    int PlayerY() const;

private:
    struct State;
    // Answers the client's requests with the script's replies, until none is left; false when a
    // reply failed.
    bool Pump();
    bool WaitForPlacement();
    // The world mouse pass and the game thread's movement step wired as at start-up, on the
    // scene's clock, once.
    void WireInput();
    // A view pixel, outside the windows, over which the mouse pass picks the object `id`.
    bool PointOver(uint32_t id, int32_t& x, int32_t& y);
    // Sends the request made for the cell of the object `id` in view, answers it, then plays
    // `frames` world ticks, each drawn. False when the object is not in view or an answer failed.
    bool SendAtAndPlay(uint32_t id, int frames, const std::function<VRKPacket(uint16_t, uint16_t)>& request);
    SceneOptions options_;
    std::string error_;
    std::unique_ptr<State> state_;
};

// Binary PPM (P6, 8 bits a channel) pictures: parsed from their bytes, read and written; false
// on any malformed or short picture.
bool ParsePpm(const std::string& bytes, Image& image);
bool ReadPpm(const std::string& path, Image& image);
bool WritePpm(const std::string& path, const Image& image);

}  // namespace demoscene
