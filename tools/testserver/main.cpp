// testserver: a small local game server for tests and for trying the client.
//
//   testserver [--port N] [--time-limit SECONDS] [--idle-limit SECONDS] [--quiet-limit SECONDS]
//              [--motd TEXT] [--password TEXT] [--login-result N] [--world-life 0|1] [--death-beat N]
//              [--seed N] [--gm 0|1] [--open-chest 0|1] [--open-list-chest 0|1] [--open-auction 0|1]
//              [--trade-beat N] [--reskin-beat N] [--social-beat N] [--open-arena 0|1]
//              [--switch-result N] [--winter 0|1] [--tour 0|1] [--site] [--hostile] [--hostile-rate N]
//
// Listens on 127.0.0.1 only. With --port 0 (the default) it takes a free port. Once listening it
// prints "testserver listening on 127.0.0.1:<port>" on standard output. It answers the login
// handshake and the keep-alive, and stops by itself when its client logs out, when the client's
// keep-alive stops for --quiet-limit seconds (default 4.5; the client closed on any screen; 0 turns
// it off), after --idle-limit seconds without a message once the client has sent one (default
// 300) or after --time-limit seconds (default 3600).
//
// In the world the server waits for the player: nothing opens a window or takes the character's
// life by itself; each comes when the character says its word in the chat line: "party" (Mira's
// party invitation), "roleplay" (a player asks to join the character's role-play group), "roleplay
// invite" (Mira's role-play invitation), "merchant", "trade", "steal", "reskin", "train", "learn",
// "professions", "prompt" (a text prompt), "question" (a yes/no question), "die", "fall" (a
// wayfarer falls beside the character), "chest", "account chest", "guild chest", "list chest",
// "account list chest", "guild list chest", "close chests", "auction", "arena" and, for a game master, "gm" and "gm <list>". --tour 1 plays the
// timed tour instead: the windows, questions and deaths come by themselves at the beats below
// (any of those beats given on the command line counts either way).
//
// In the world it keeps a little life around the character: monsters that
// wander, a guide, a sword on the ground that can be picked up, a door that opens and closes (and
// opens or closes when used) and another player who walks along the road and says a line now and
// then (--world-life 0: none);
// the character's life and mana rise and fall, and in the tour now and then it dies: the death countdown, the
// death layout and, on request 202, the way back (--death-beat N: the first death at beat N, a beat
// being half a second; in the tour 70 unless given; 0 never). --seed (default 1) picks where that player starts its round and the
// order of its lines: the same seed plays the same. With --gm 1 the character is a game master once
// in the world, and the server answers the game-master panel's lists and commands. Saying "chest"
// in the world opens the personal storage chest (--open-chest 1: at once on entering the world);
// "list chest", "account list chest" and "guild list chest" open the list chests (--open-list-chest 1:
// the personal one at once on entering the world); "auction" opens the auction house (--open-auction
// 1: at once on entering the world). At beat --trade-beat N (in the tour 50 unless given; 0 never)
// Mira opens a trade (the merchant shows his wares sixteen beats before), and sixty beats after the
// trade a sleeping thug can be robbed; saying "trade" or "merchant" opens the trade or the wares.
// At beat --reskin-beat N (in the tour 26 unless given; 0 never) the tailor opens the appearance change window;
// saying "reskin", "train", "learn" or "professions" opens it or a trainer's list.
// At beat --social-beat N (default 0: never; scripts/run asks for 12 in its tour) Mira invites the character into her party; 21 beats
// later a player asks to join his role-play group, 33 beats later Mira invites him into hers.
// Saying "arena" runs a short arena flow: the arena list, the queue, then the match start with its
// score bar (--open-arena 1: at once on entering the world).
// A character switch (38) is answered with --switch-result (default 0: accepted; anything else
// refuses it). Four seconds into the world Mira whispers to the character (a private message, 29);
// a page to anybody is answered by its addressee. The enter-game reply sets the clock a little before dusk and, with --winter 1, the
// winter set of the terrain.
//
// With --hostile, from the world entry on and for the rest of the run, it also sends well-framed
// messages whose fields hold random values, --hostile-rate a second (default 20), going round
// every message id the client's dispatcher handles; --seed fixes them too. The client is meant to
// stay up through them: a crash, a sanitizer report or a hang is a fault of the client.
//
// With --site it also serves the game site's launcher requests over plain HTTP on a free loopback
// port (the server list naming this server as "Local test server", its players online and two
// news lines) and prints "testserver site on http://127.0.0.1:<port>/launcher/" after the line
// above; the client's launcher reads it through MORVANE_TEST_SITE_URL.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "Network/KWNetworkPacketM.h"
#include "tools/loopbackhttp/LoopbackHttpServer.h"
#include "tools/testserver/TestServer.h"

namespace {

void Usage(std::FILE* to) {
    std::fprintf(
        to,
        "usage: testserver [--port N] [--time-limit SECONDS] [--idle-limit SECONDS] [--quiet-limit SECONDS]\n"
        "                  [--motd TEXT] [--password TEXT] [--login-result N] [--world-life 0|1] [--death-beat N]\n"
        "                  [--seed N] [--gm 0|1] [--open-chest 0|1] [--open-list-chest 0|1]\n"
        "                  [--open-auction 0|1] [--trade-beat N] [--reskin-beat N] [--social-beat N]\n"
        "                  [--open-arena 0|1]\n"
        "                  [--switch-result N] [--winter 0|1] [--tour 0|1]\n"
        "                  [--site] [--hostile] [--hostile-rate N]\n"
        "  --hostile         from the world entry on, also send well-framed messages with random\n"
        "                    field values, going round every message id the client handles\n"
        "  --hostile-rate N  hostile messages a second (default 20; 1 to 1000); --seed fixes them\n");
}

std::optional<unsigned long> Number(const char* text, unsigned long max) {
    if (!text || !*text) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (errno || *end || text[0] == '-' || v > max) return std::nullopt;
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    TestServerOptions options;
    options.worldLife = true;
    options.life.centreX = options.script.teleportX;
    options.life.centreY = options.script.teleportY;
    options.life.guideId = options.script.guideId;
    unsigned long port = 0;
    bool site = false;
    bool hostile = false;
    uint32_t hostileRate = 20;
    // The tour's beats first, so that a beat given on the command line wins wherever it stands.
    bool tour = false;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--tour") tour = std::string(argv[i + 1]) == "1";
    if (!tour) options = WaitingWorld(options);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        std::optional<unsigned long> n;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--site") {
            site = true;
            continue;
        } else if (arg == "--hostile") {
            hostile = true;
            continue;
        } else if (arg == "--hostile-rate" && (n = Number(value, 1000)) && *n > 0) {
            hostileRate = static_cast<uint32_t>(*n);
        } else if (arg == "--port" && (n = Number(value, 65535))) {
            port = *n;
        } else if (arg == "--time-limit" && (n = Number(value, 86400))) {
            options.timeLimitMs = static_cast<uint32_t>(*n * 1000);
        } else if (arg == "--idle-limit" && (n = Number(value, 86400))) {
            options.idleLimitMs = static_cast<uint32_t>(*n * 1000);
        } else if (arg == "--quiet-limit" && (n = Number(value, 86400))) {
            options.quietLimitMs = static_cast<uint32_t>(*n * 1000);
        } else if (arg == "--login-result" && (n = Number(value, 255))) {
            options.script.forcedLoginResult = static_cast<int>(*n);
        } else if (arg == "--world-life" && (n = Number(value, 1))) {
            options.worldLife = *n != 0;
        } else if (arg == "--death-beat" && (n = Number(value, 100000))) {
            options.life.firstDeathBeat = static_cast<uint32_t>(*n);
        } else if (arg == "--open-chest" && (n = Number(value, 1))) {
            options.script.openChest = *n != 0;
        } else if (arg == "--open-list-chest" && (n = Number(value, 1))) {
            options.script.openListChest = *n != 0;
        } else if (arg == "--open-auction" && (n = Number(value, 1))) {
            options.script.openAuction = *n != 0;
        } else if (arg == "--trade-beat" && (n = Number(value, 1000000))) {
            options.tradeBeat = static_cast<uint32_t>(*n);
        } else if (arg == "--reskin-beat" && (n = Number(value, 1000000))) {
            options.reskinBeat = static_cast<uint32_t>(*n);
        } else if (arg == "--social-beat" && (n = Number(value, 1000000))) {
            options.socialBeat = static_cast<uint32_t>(*n);
        } else if (arg == "--open-arena" && (n = Number(value, 1))) {
            options.openArena = *n != 0;
        } else if (arg == "--winter" && (n = Number(value, 1))) {
            options.script.winter = *n != 0;
        } else if (arg == "--switch-result" && (n = Number(value, 255))) {
            options.script.switchResult = static_cast<uint8_t>(*n);
        } else if (arg == "--tour" && (n = Number(value, 1))) {
            // taken above
        } else if (arg == "--gm" && (n = Number(value, 1))) {
            options.gameMaster = *n != 0;
        } else if (arg == "--seed" && (n = Number(value, 0xFFFFFFFFul))) {
            options.seed = static_cast<uint32_t>(*n);
        } else if (arg == "--motd" && value) {
            options.script.motd = value;
        } else if (arg == "--password" && value) {
            options.script.password = value;
        } else {
            std::fprintf(stderr, "testserver: bad argument \"%s\"\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
        ++i;
    }

    if (hostile) options.hostilePerSecond = hostileRate;

    KWNetworkPacketM transport;
    std::mutex clientMutex;
    std::optional<KWPeerAddress> client;  // the first peer that speaks is the one client served

    TestServer server(options,
                      [&](uint16_t id, const uint8_t* payload, size_t length, const KWDeliveryClass& delivery) {
                          std::optional<KWPeerAddress> to;
                          {
                              std::lock_guard<std::mutex> lock(clientMutex);
                              to = client;
                          }
                          if (to) transport.SendTo(*to, id, payload, length, delivery);
                      });

    KWServingOptions serving;
    serving.address = "127.0.0.1";
    serving.port = static_cast<uint16_t>(port);
    serving.peerTimeoutMs = options.idleLimitMs;
    serving.onMessage = [&](const KWPeerAddress& peer, uint16_t id, const uint8_t* payload, int32_t length) {
        {
            std::lock_guard<std::mutex> lock(clientMutex);
            if (!client) client = peer;
            if (*client != peer) return;
        }
        TestServer::OnMessage(&server, 0, 0, id, payload, length);
    };
    serving.onPeerEvent = [&](const KWPeerAddress& peer, KWPeerEvent event, uint16_t) {
        if (event != KWPeerEvent::Lost) return;
        std::lock_guard<std::mutex> lock(clientMutex);
        if (client && *client == peer) server.ClientLost();
    };

    if (!transport.StartServing(serving)) {
        std::fprintf(stderr, "testserver: cannot listen on 127.0.0.1:%lu\n", port);
        return 1;
    }
    std::printf("testserver listening on 127.0.0.1:%u\n", unsigned{transport.LocalPort()});
    std::fflush(stdout);

    loopback_http::Server siteServer;
    if (site) {
        const std::string gamePort = std::to_string(transport.LocalPort());
        siteServer.Route("/launcher/server-list.php", {200, "Local test server|127.0.0.1|" + gamePort + "#"});
        siteServer.Route("/launcher/online-player.php", {200, "Local test server|1#"});
        siteServer.Route("/launcher/changelog.php",
                         {200,
                          "2026-12-14|https://www.morvane.invalid/news|The local test server is up.#"
                          "2026-12-13|https://www.morvane.invalid/news|Any account name and password log in.#"});
        if (!siteServer.Start()) {
            std::fprintf(stderr, "testserver: cannot serve the site on 127.0.0.1\n");
            transport.Shutdown();
            return 1;
        }
        std::printf("testserver site on %slauncher/\n", siteServer.Base().c_str());
        std::fflush(stdout);
    }

    // Before the client is judged silent, what it sent is read: after the server was stopped and
    // resumed (a stall shown with SIGSTOP), its messages of that time wait in the socket.
    server.SetReadWaiting([&transport] { transport.ReadWaiting(1000); });
    const TestServer::StopReason reason = server.Run();
    siteServer.Stop();
    transport.Shutdown();
    if (options.hostilePerSecond > 0)
        std::fprintf(stderr, "testserver: hostile messages sent: %llu\n",
                     static_cast<unsigned long long>(server.HostileSent()));
    std::fprintf(stderr, "testserver: stopping, %s\n", TestServer::ReasonText(reason));
    return 0;
}
