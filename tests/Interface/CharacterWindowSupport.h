// What the character window tests share: the UI test base with the clock at 1 s, a recording
// connection, a gui.ini of their own, the character options put back afterwards, and the
// statistics and macro windows closed before and after.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Interface/social/V3_InteractionRPDlg.h"
#include "Interface/social/V3_ArenePointsDlg.h"
#include "Interface/social/V3_InteractionPVPDlg.h"
#include "Interface/character/V3_MacroDlg.h"
#include "Interface/character/V3_StatsDlg.h"
#include "Interface/options/TabbedWindowOpener.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "core/CharacterOptions.h"
#include "core/LocalizedTextTable.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/WindowLayout.h"

class CharacterWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A tab click opens the window of its tab, as the program wires it.
        tabbed::SetTabOpener(&OpenTabbedWindow);
        clock.Set(1000);
        ASSERT_TRUE(comm.connected);
        dir_ = std::filesystem::temp_directory_path() / ("charwin_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        WindowLayout::Instance().UseFile([this] { return (dir_ / "gui.ini").string(); });
        // Each test starts from its own (empty) layout file, not from places a run before left in
        // memory or in the suite's user folder.
        WindowLayout::Instance().Load();
        CharacterOptions& o = CharacterOptions::Instance();
        for (size_t i = 0; i < CharacterOptions::kCount; ++i) saved_.push_back(o.Get(CharacterOptions::Id(i)));
        o.ResetToDefaults();
        CloseAll();
        Sent().clear();
    }
    void TearDown() override {
        CloseAll();
        WindowLayout::Instance().UseFile(nullptr);
        std::filesystem::remove_all(dir_);
        CharacterOptions& o = CharacterOptions::Instance();
        for (size_t i = 0; i < saved_.size(); ++i) o.Set(CharacterOptions::Id(i), saved_[i]);
        LocalizedTextTable::Instance().Load();
        UiTest::TearDown();
    }
    static void CloseAll() {
        for (CharacterFrame* w : {static_cast<CharacterFrame*>(&V3_StatsDlg::GetInstance()),
                                  static_cast<CharacterFrame*>(&V3_MacroDlg::GetInstance())}) {
            if (w->IsMoving()) w->EndMove();
            w->Hide();
        }
        for (LayoutWindow* w : {static_cast<LayoutWindow*>(&V3_InteractionRPDlg::GetInstance()),
                                static_cast<LayoutWindow*>(&V3_InteractionPVPDlg::GetInstance()),
                                static_cast<LayoutWindow*>(&V3_ArenePointsDlg::GetInstance())})
            w->Hide();
    }
    std::vector<nettest::Sent>& Sent() { return comm.sent; }
    std::vector<uint16_t> SentIds() {
        std::vector<uint16_t> ids;
        for (const nettest::Sent& s : comm.sent) ids.push_back(s.id);
        return ids;
    }

    RecordingComm comm;

private:
    std::filesystem::path dir_;
    std::vector<uint8_t> saved_;
};
