// Reader of the installed list kept in a game folder, against arbitrary text: it never crashes and
// takes nothing that the key did not sign. An input beginning with '!' is signed first (its rest is
// the list), so that the list reader behind the signature is reached too.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "launcher/PatchCrypto.h"
#include "launcher/PatchFloor.h"
#include "launcher/PatchList.h"

namespace {

struct InstalledListFuzzKeys {
    std::string privateHex, publicHex;
};

const InstalledListFuzzKeys& InstalledListKeys() {
    static const InstalledListFuzzKeys keys = [] {
        InstalledListFuzzKeys k;
        if (!patch::GenerateKeys(k.privateHex, k.publicHex)) std::abort();
        return k;
    }();
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const InstalledListFuzzKeys& keys = InstalledListKeys();
    std::string text(reinterpret_cast<const char*>(data), size);
    bool signedByUs = false;
    if (!text.empty() && text.front() == '!') {
        patch::SignedList list;
        list.text = text.substr(1);
        if (list.text.size() > patch::kMaxListBytes || !patch::SignList(keys.privateHex, list.text, list.signature))
            return 0;
        text = patch::InstalledListText(list);
        signedByUs = true;
    }
    patch::List list;
    std::string error;
    const bool taken = patch::ReadInstalledListText(text, keys.publicHex, list, error);
    if (!taken && error.empty()) std::abort();
    if (taken) {
        // A text the key signed, whose list reads.
        const size_t lineEnd = text.find('\n');
        patch::List again;
        std::string why;
        if (lineEnd == std::string::npos || !patch::ParseList(std::string_view(text).substr(lineEnd + 1), again, why) ||
            !(again == list))
            std::abort();
        if (!signedByUs) std::abort();  // nothing else carries a signature of this run's key
    }
    return 0;
}
