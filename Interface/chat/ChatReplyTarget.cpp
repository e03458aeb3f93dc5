#include "Interface/chat/ChatReplyTarget.h"

#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/windowkit/UiLock.h"
#include "core/LocalizedTextTable.h"

namespace {
// Read and changed under the UI lock.
std::string& ChatReplyTargetName() {
    static std::string name;
    return name;
}
}  // namespace

namespace ChatReplyTarget {

void Set(const std::string& name) {
    CriticalSectionLock hold(InterfaceUiLock());
    std::string& target = ChatReplyTargetName();
    if (name == target) return;
    // The text's placeholders are filled here: a name is never read as a format.
    const MixedText line = FillLiteral(LocalizedTextTable::Get(kChangedText), {target, name});
    V3_ChatLogDlg::GetInstance().AddMessage("", line, kChangedColour, true, false);
    target = name;
}

std::string Get() {
    CriticalSectionLock hold(InterfaceUiLock());
    return ChatReplyTargetName();
}

}  // namespace ChatReplyTarget
