// The stand-in sounds: the effect bank "Sounds/Fx/fx.vsb" with an effect for every name the client
// creates sounds under (the widgets, the windows, the doors, the items and the creature skins),
// and the tunes of "Sounds/Music" for the title screens and the open land. All synthesised.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>

#include "SoundEngine/FxBank.h"
#include "SoundEngine/GameMusic.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/SkinTableData.h"
#include "tools/demodata/DemoData.h"
#include "tools/soundgen/MpegAudioWriter.h"
#include "tools/soundgen/SoundFiles.h"
#include "tools/soundgen/SoundSynth.h"
#include "ui/GameIcons.h"
#include "ui/UiState.h"

namespace demodata {
namespace {

std::string Folded(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The entry of a folder whose name matches without regard to case, or "" (none, or no folder).
std::string EntryIgnoringCase(const std::string& folder, const std::string& name) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (Folded(entry.path().filename().string()) == Folded(name)) return entry.path().string();
    return "";
}

// "<install>/<a>/<b>": the existing folders whatever their case, made where missing.
std::string SoundFolder(const std::string& installFolder, const char* sub, std::string& error) {
    std::string folder = installFolder;
    for (const char* part : {"Sounds", sub}) {
        std::string found = EntryIgnoringCase(folder, part);
        if (found.empty()) {
            found = folder + "/" + part;
            std::error_code ec;
            std::filesystem::create_directories(found, ec);
            if (ec) {
                error = "could not make the folder " + found + ": " + ec.message();
                return "";
            }
        }
        folder = found;
    }
    return folder;
}

}  // namespace

std::vector<std::string> DemoSoundNames() {
    std::vector<std::string> names = {
        kPressSoundName,         kReleaseSoundName,   kBoxSoundName,      GameSounds::kDefaultSound,
        FxBank::kErrorSoundName, "General NA sound",  "Quantity Buttons", "Equip",
        "Open Wooden Door",      "Close Wooden Door", "Ice Cloud",
    };
    for (const auto& row : catalogue_tables::ItemSounds()) names.push_back(row.soundName);
    for (size_t i = 0; i < skins::data::kSoundNameCount; ++i) names.push_back(skins::data::kSoundNames[i].name);
    // The bank finds a name without regard to case, the first entry winning: one entry per name.
    std::set<std::string> seen;
    std::vector<std::string> unique;
    for (const std::string& n : names)
        if (!n.empty() && n.size() <= 255 && seen.insert(Folded(n)).second) unique.push_back(n);
    return unique;
}

std::vector<uint8_t> DemoEffectBank() {
    std::vector<soundgen::FxEntry> entries;
    for (const std::string& name : DemoSoundNames()) {
        soundgen::FxEntry e;
        e.name = name;
        e.rate = kDemoEffectRate;
        e.bits = 16;
        e.data = soundgen::Pcm16(soundgen::EffectSamples(name, kDemoEffectRate));
        entries.push_back(std::move(e));
    }
    return soundgen::Scramble(soundgen::BuildFxBank(entries));
}

std::vector<DemoTuneFile> DemoTuneFiles() {
    // The title screens play the music of code 5, the generated map's music layer asks for code 2
    // (the woods) beyond the river and code 1 on the start's side (each also under the
    // name of the old-music option).
    return {
        {GameMusic::MusicFileName(5, false), soundgen::Tune::kCalm},
        {GameMusic::MusicFileName(5, true), soundgen::Tune::kCalm},
        {GameMusic::MusicFileName(1, false), soundgen::Tune::kOpenLand},
        {GameMusic::MusicFileName(1, true), soundgen::Tune::kOpenLand},
        {GameMusic::MusicFileName(2, false), soundgen::Tune::kWoods},
        {GameMusic::MusicFileName(2, true), soundgen::Tune::kWoods},
    };
}

std::vector<uint8_t> DemoTune(soundgen::Tune tune) {
    return soundgen::EncodeLayerOne(soundgen::TuneSamples(tune, kDemoMusicRate, 26.0), kDemoMusicRate, kDemoMusicKbps);
}

Result WriteDemoSounds(const std::string& installFolder) {
    Result result;
    auto failed = [&result](const std::string& error) {
        result.ok = false;
        result.errors.push_back(error);
    };
    struct Wanted {
        const char* sub;
        std::string name;
        std::function<std::vector<uint8_t>()> make;
    };
    std::vector<Wanted> wanted = {{"Fx", FxBank::kFileName, [] { return DemoEffectBank(); }}};
    for (const DemoTuneFile& t : DemoTuneFiles())
        wanted.push_back({"Music", t.name, [tune = t.tune] { return DemoTune(tune); }});
    for (const Wanted& w : wanted) {
        std::string error;
        const std::string folder = SoundFolder(installFolder, w.sub, error);
        if (folder.empty()) {
            failed(error);
            continue;
        }
        const std::string shown = std::string("Sounds/") + w.sub + "/" + w.name;
        if (!EntryIgnoringCase(folder, w.name).empty()) {
            result.kept.push_back(shown);
            continue;
        }
        if (spritewriter::WriteFile(folder + "/" + w.name, w.make()))
            result.written.push_back(shown);
        else
            failed("could not write " + shown + " into " + installFolder);
    }
    return result;
}

}  // namespace demodata
