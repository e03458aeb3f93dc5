// The chat script runner: a game master's text file of chat lines, played on a thread of its own.
#include "Interface/chat/ChatCommands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "Interface/chat/ChatInput.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/ThreadWakeUps.h"

namespace {

constexpr uint32_t kChatScriptOrange = 0x0080FF, kChatScriptRed = 0x0000FF;

std::vector<uint8_t> ScriptSpeech(const std::string& text) {
    return Bytes().U16(27).U8(0).U32(0x01020304).U32(0x0A0B0C0D).U32(0x00DCFF).Text(text).b;
}

class ChatScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetChatWorld();
        GetPlayer().gameMaster = bool(1);
        base_ = std::filesystem::temp_directory_path() / ("chat_scripts_" + std::to_string(::getpid()));
        folder_ = base_ / "scripts";
        std::filesystem::create_directories(folder_);
        ChatScripts::SetFolder(folder_.string());
        caught_ = std::make_unique<CaughtRequests>();
    }
    void TearDown() override {
        ChatScripts::StopAll();
        ChatScripts::SetFolder("");
        caught_.reset();
        std::filesystem::remove_all(base_);
        ResetChatWorld();
        Global::GetInstance().SetViewSize(0, 0);
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    static void WaitUntilIdle() {
        for (int i = 0; i < 1000 && ChatScripts::IsRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_FALSE(ChatScripts::IsRunning());
    }
    std::filesystem::path base_, folder_;
    std::unique_ptr<CaughtRequests> caught_;
};

TEST_F(ChatScriptTest, PlaysLinesWithPausesAndLineEnds) {
    Write("tour.txt", "hello\r\n\r\n!sleep 1000\nbye");
    const auto start = std::chrono::steady_clock::now();
    RunChatCommand("!run Tour.TXT", &ProcessChatInput);
    EXPECT_TRUE(ChatScripts::IsRunning());
    EXPECT_EQ(ChatScripts::GetName(), "tour.txt");
    WaitUntilIdle();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(1000 + 3 * 100));
    EXPECT_EQ(caught_->Take(),
              (std::vector<std::vector<uint8_t>>{ScriptSpeech("hello"), ScriptSpeech(""), ScriptSpeech("bye")}));
    EXPECT_EQ(TakeLogLines(),
              (std::vector<LogLine>{{"Running the script: tour.txt.", kChatScriptOrange},
                                    {"Script execution asleep for 1000 milliseconds.", kChatScriptOrange}}));
}

// The script's thread is named, and it sleeps through a pause and its wait for the start rather
// than waking every few milliseconds to look; a stop wakes it at once.
TEST_F(ChatScriptTest, TheNamedScriptThreadSleepsThroughAPauseUntilStopped) {
    Write("nap.txt", "!sleep 5000\nafter\n");
    const auto runAt = std::chrono::steady_clock::now();
    RunChatCommand("!run nap.txt", &ProcessChatInput);
    // Asleep once it said so.
    std::vector<LogLine> said;
    for (int i = 0; i < 3000 && said.size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (auto& line : TakeLogLines()) said.push_back(line);
    }
    ASSERT_EQ(said.size(), 2u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const long before = ThreadWakeUps("chat-script");
    ASSERT_GE(before, 0) << "no thread named chat-script";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long after = ThreadWakeUps("chat-script");
    EXPECT_LE(after - before, 5) << "the paused script thread woke " << after - before << " times in half a second";
    RunChatCommand("!stop", &ProcessChatInput);
    ChatScripts::StopAll();
    // Joined before the pause, which began after the run, could have ended by itself.
    EXPECT_LT(std::chrono::steady_clock::now() - runAt, std::chrono::milliseconds(5000)) << "the stop ended the pause";
    EXPECT_TRUE(caught_->Take().empty()) << "the line after the pause is never said";
    TakeLogLines();
}

TEST_F(ChatScriptTest, StopEndsTheScriptAfterItsLine) {
    Write("s.txt", "one\n!stop\ntwo\nthree\n");
    RunChatCommand("!run s.txt", &ProcessChatInput);
    WaitUntilIdle();
    EXPECT_EQ(caught_->Take(), (std::vector<std::vector<uint8_t>>{ScriptSpeech("one")}));
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"Running the script: s.txt.", kChatScriptOrange},
                                                    {"Stop script execution: s.txt.", kChatScriptOrange}}));
}

// A script's name is typed in the game's code page and its file is named in UTF-8; a file written
// in UTF-8 says its lines in the code page, and a file already in the code page is said as it is.
TEST_F(ChatScriptTest, NamesAndLinesCrossFromTheFileSystemsUtf8) {
    Write(
        "f\xC3\xAA"
        "te.txt",
        "\xEF\xBB\xBFVoil\xC3\xA0 \xC3\xA7\xC5\x93ur 5 \xE2\x82\xAC l\xE2\x80\x99"
        "arc\n");
    Write("caf\xC3\xA9.txt", "caf\xE9 cr\xE8me\n");  // no UTF-8 in it: the code page already
    RunChatCommand("!run f\xEAte.txt", &ProcessChatInput);
    WaitUntilIdle();
    RunChatCommand("!run caf\xE9.txt", &ProcessChatInput);
    WaitUntilIdle();
    EXPECT_EQ(caught_->Take(), (std::vector<std::vector<uint8_t>>{ScriptSpeech("Voil\xE0 \xE7\x9Cur 5 \x80 l\x92"
                                                                               "arc"),
                                                                  ScriptSpeech("caf\xE9 cr\xE8me")}));
    TakeLogLines();
}

TEST_F(ChatScriptTest, RefusedAndMissingScripts) {
    for (const std::string name : {"missing.txt", "../x", "..", ".hidden", "a\\b"}) {
        SCOPED_TRACE(name);
        RunChatCommand("!run " + name, &ProcessChatInput);
        WaitUntilIdle();
        EXPECT_EQ(TakeLogLines(),
                  (std::vector<LogLine>{{"Running the script: " + name + ".", kChatScriptOrange},
                                        {"Error: File " + name + " cannot be opened.", kChatScriptRed}}));
    }
    Write("../x", "secret\n");
    RunChatCommand("!run ../x", &ProcessChatInput);
    WaitUntilIdle();
    EXPECT_TRUE(caught_->Take().empty()) << "a file outside the folder is never read";
    TakeLogLines();
}

TEST_F(ChatScriptTest, OneScriptAtATime) {
    Write("long.txt", "!sleep 300\na\n");
    Write("other.txt", "b\n");
    RunChatCommand("!run long.txt", &ProcessChatInput);
    RunChatCommand("!run other.txt", &ProcessChatInput);
    EXPECT_EQ(ChatScripts::GetName(), "long.txt");
    WaitUntilIdle();
    EXPECT_EQ(caught_->Take(), (std::vector<std::vector<uint8_t>>{ScriptSpeech("a")}));
    RunChatCommand("!run other.txt", &ProcessChatInput);
    WaitUntilIdle();
    EXPECT_EQ(caught_->Take(), (std::vector<std::vector<uint8_t>>{ScriptSpeech("b")}));
}

TEST_F(ChatScriptTest, AThreadThatCannotStartLeavesTheNextRunFree) {
    Write("a.txt", "a\n");
    ChatScripts::SetThreadStart([](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    RunChatCommand("!run a.txt", &ProcessChatInput);
    ChatScripts::SetThreadStart({});
    EXPECT_FALSE(ChatScripts::IsRunning());
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"Error: Script a.txt cannot be started.", kChatScriptRed}}));
    RunChatCommand("!run a.txt", &ProcessChatInput);
    WaitUntilIdle();
    EXPECT_EQ(caught_->Take(), (std::vector<std::vector<uint8_t>>{ScriptSpeech("a")})) << "the next run is not refused";
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"Running the script: a.txt.", kChatScriptOrange}}));
}

// Outside a script "!sleep" pauses the typed input (tests/Interface/chat/ChatLineTest.cpp) and
// never the thread that typed it.
TEST_F(ChatScriptTest, SleepTypedOutsideAScriptDoesNotBlock) {
    const auto start = std::chrono::steady_clock::now();
    RunChatCommand("!sleep 5000", &ProcessChatInput);
    RunChatCommand("!sleep 0", &ProcessChatInput);
    RunChatCommand("!sleep 5001", &ProcessChatInput);
    // Back before the pause, which began after `start`, could have ended: none of them waited it out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000));
    EXPECT_TRUE(ChatScripts::TypedInputPaused());
    EXPECT_EQ(TakeLogLines(),
              (std::vector<LogLine>{{"Script execution asleep for 5000 milliseconds.", kChatScriptOrange}}));
    ChatScripts::StopAll();
    EXPECT_FALSE(ChatScripts::TypedInputPaused()) << "the exit ends the pause";
}

TEST_F(ChatScriptTest, AScriptOfAPlayerWhoLostTheFlagGoesOnWithoutCommands) {
    Write("gm.txt", "!sleep 2000\n!light\nx[:red:]y[/]\n");
    RunChatCommand("!run gm.txt", &ProcessChatInput);
    // The flag goes while the script sleeps, once it said so.
    std::vector<LogLine> said;
    for (int i = 0; i < 3000 && said.size() < 2; ++i) {
        for (auto& line : TakeLogLines()) said.push_back(line);
        if (said.size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(said.size(), 2u);
    GetPlayer().gameMaster = bool(0);
    WaitUntilIdle();
    EXPECT_EQ(caught_->Take(), (std::vector<std::vector<uint8_t>>{ScriptSpeech("xy")}));
}

}  // namespace
