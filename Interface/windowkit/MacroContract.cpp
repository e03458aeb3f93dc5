#include "Interface/windowkit/MacroContract.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "core/DebugLog.h"
#include "core/SaveGame.h"

namespace {

std::atomic<int32_t> g_nextMacroSerial{0};
std::atomic<MacroBook*> g_macroBook{nullptr};

struct MacroDefaultsList {
    std::mutex lock;
    std::vector<MacroEvent*> sources;
};
MacroDefaultsList& MacroDefaultsSources() {
    static MacroDefaultsList list;
    return list;
}

}  // namespace

MacroItemUI::MacroItemUI(MacroDataUI* icon, std::string name, MacroHandler* handler)
    : serial_(g_nextMacroSerial.fetch_add(1)), icon_(icon), name_(std::move(name)), handler_(handler) {}

MacroItemUI::~MacroItemUI() {
    if (owns_) delete icon_;
}

MacroItemUI* MacroItemUI::NewOwning(MacroDataUI* icon, std::string name, MacroHandler* handler) {
    auto* row = new MacroItemUI(icon, std::move(name), handler);
    row->owns_ = true;
    return row;
}

void MacroItemUI::Draw(const DrawParams* params) {
    if (!icon_) return;
    icon_->SetRect(rect_);
    icon_->Draw(params);
}

MacroSaveRecord MacroRecordOf(const MacroDataUI& macro, uint32_t iconId, uint32_t sourceId, const std::string& name) {
    MacroSaveRecord r{};
    r.iconId = iconId;
    r.sourceId = sourceId;
    r.hotKey = macro.key.GetValue();
    std::memcpy(r.barCells, macro.barCells.data(), sizeof r.barCells);
    std::memcpy(r.name, name.data(), std::min(name.size(), sizeof r.name - 1));
    return r;
}

std::string RestoreMacroRecord(MacroDataUI& macro, const MacroSaveRecord& r) {
    std::memcpy(macro.barCells.data(), r.barCells, sizeof r.barCells);
    macro.key.SetValue(r.hotKey);
    return std::string(r.name, strnlen(r.name, sizeof r.name - 1));
}

MacroBook* MacroBook::Current() { return g_macroBook.load(); }

void MacroBook::SetCurrent(MacroBook* book) { g_macroBook = book; }

bool MacroBook::Add(MacroDataUI* macro, const std::string& name, MacroEvent* source, bool announce) {
    if (MacroBook* book = Current()) return book->AddMacro(macro, name, source, announce);
    DEBUG_LOG("macro \"%s\" dropped: no macro book yet", name.c_str());
    delete macro;
    return false;
}

void MacroBook::AddDefaultsSource(MacroEvent* source) {
    MacroDefaultsList& list = MacroDefaultsSources();
    std::lock_guard<std::mutex> hold(list.lock);
    if (source && std::find(list.sources.begin(), list.sources.end(), source) == list.sources.end())
        list.sources.push_back(source);
}

std::vector<MacroEvent*> MacroBook::DefaultsSources() {
    MacroDefaultsList& list = MacroDefaultsSources();
    std::lock_guard<std::mutex> hold(list.lock);
    return list.sources;
}
