#include "tools/testserver/LoginScript.h"

#include <algorithm>

namespace {

VRKPacket Reply(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    return p;
}

void PutString16(VRKPacket& p, const std::string& text) {
    const size_t n = std::min<size_t>(text.size(), 0x7FFF);
    p.Put16(static_cast<uint32_t>(n)).PutBytes(text.data(), n);
}

}  // namespace

LoginScript::LoginScript(LoginScriptOptions options) : options_(std::move(options)) {}

std::vector<VRKPacket> LoginScript::Handle(const VRKPacket& message) {
    ++messagesSeen_;
    VRKPacket request = message;
    request.SetPosition(0);
    std::vector<VRKPacket> replies;
    try {
        const uint16_t id = request.Get16();
        switch (id) {
            case 18: {  // greeting: two values the client reads and ignores
                VRKPacket r = Reply(18);
                r.Put32(options_.version).Put16(0);
                replies.push_back(std::move(r));
                break;
            }
            case 66: {  // message of the day
                VRKPacket r = Reply(66);
                PutString16(r, options_.motd);
                replies.push_back(std::move(r));
                break;
            }
            case 14:
                replies = Login(request);
                break;
            case 99: {  // version check: 1 accepts, 2 refuses
                const uint32_t version = request.Get32();
                VRKPacket r = Reply(99);
                r.Put32(version == options_.version ? 1 : 2);
                replies.push_back(std::move(r));
                break;
            }
            case 20:
                clientLeft_ = true;
                break;
            default:  // the keep-alive 10 and everything not scripted yet: no answer
                break;
        }
    } catch (const VRKPacketException&) {
        replies.clear();
    }
    return replies;
}

std::vector<VRKPacket> LoginScript::Login(VRKPacket& request) {
    // Account and password with 8-bit lengths, then version, language and the view half sizes.
    const std::string account = request.GetString8();
    std::string password = request.GetString8();
    request.Get16();  // version
    request.Get16();  // language
    request.Get16();  // view half-width + 1
    request.Get16();  // view half-height + 1

    int result = 0;
    if (options_.forcedLoginResult >= 0)
        result = options_.forcedLoginResult & 0xFF;
    else if (!options_.password.empty() && password != options_.password)
        result = 1;
    std::fill(password.begin(), password.end(), '\0');

    VRKPacket r = Reply(14);
    r.Put8(result);
    if (result == 0 || result == 3) {
        PutString16(r, "Registered.");
        r.Put32(options_.loginValue);
        loggedIn_ = true;
        account_ = account;
    } else if (result == 1) {
        PutString16(r, "Wrong password.");
    }
    std::vector<VRKPacket> replies;
    replies.push_back(std::move(r));
    return replies;
}
