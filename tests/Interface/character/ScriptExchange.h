// The client's recorded requests handed to the test server's script, and the script's replies of
// one message id handed back to the client's handler: a loopback without sockets.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "Network/VRKPacket.h"
#include "tests/Network/RecordingTransport.h"
#include "tools/testserver/LoginScript.h"

// Every request in `recorded` (emptied) goes to the script; each reply with the id goes, past its
// id, to `handle`.
inline void ExchangeWithScript(LoginScript& script, std::vector<nettest::Sent>& recorded, uint16_t replyId,
                               const std::function<void(VRKPacket&)>& handle) {
    std::vector<nettest::Sent> sent;
    sent.swap(recorded);
    for (const nettest::Sent& s : sent) {
        VRKPacket request;
        request.Put16(s.id).PutBytes(s.payload.data(), s.payload.size());
        for (VRKPacket& reply : script.Handle(request)) {
            if (reply.PeekId() != replyId) continue;
            reply.SetPosition(2);
            handle(reply);
        }
    }
}
