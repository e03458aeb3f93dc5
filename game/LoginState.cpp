#include "game/LoginState.h"

#include "core/StringUtils.h"
#include "Network/Comm.h"

void LoginShared::SetLines(const std::vector<std::string>& lines) {
    std::array<std::string, 5> next;
    for (size_t i = 0; i < next.size() && i < lines.size(); ++i) next[i] = lines[i];
    std::lock_guard<std::mutex> l(mutex_);
    lines_ = std::move(next);
}

std::array<std::string, 5> LoginShared::Lines() const {
    std::lock_guard<std::mutex> l(mutex_);
    return lines_;
}

void LoginShared::ShowText(const std::string& text) {
    state = kLoginWaiting;
    SetLines(WrapToLength(text, 50));
}

void LoginShared::SetMessageOfTheDay(std::string text) {
    std::lock_guard<std::mutex> l(mutex_);
    motd_ = std::move(text);
}

std::optional<std::string> LoginShared::TakeMessageOfTheDay() {
    std::lock_guard<std::mutex> l(mutex_);
    std::optional<std::string> out = std::move(motd_);
    motd_.reset();
    return out;
}

LoginShared& GetLogin() {
    static LoginShared login;
    return login;
}

std::vector<std::string> WrapToLength(std::string_view text, size_t length) {
    std::vector<std::string> lines;
    if (length == 0) return lines;
    std::string line;
    auto flush = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        line.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "<>") == 0) {
            flush();
            i += 2;
            continue;
        }
        if (text[i] == ' ') {
            if (!line.empty() && line.size() < length) line += ' ';
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text.compare(end, 2, "<>") != 0) ++end;
        std::string_view word = text.substr(i, end - i);
        i = end;
        while (!word.empty()) {
            if (!line.empty() && line.size() + word.size() > length) flush();
            const size_t take = std::min(word.size(), length - line.size());
            line.append(word.substr(0, take));
            word.remove_prefix(take);
            if (!word.empty()) flush();
        }
    }
    if (!line.empty()) flush();
    return lines;
}

std::string ExpandMessageOfTheDay(std::string_view raw) {
    std::string out;
    out.reserve(raw.size() * 3);
    for (char c : raw) {
        if (c == '\n') continue;
        if (c == '\r')
            out += " <>";
        else
            out += c;
    }
    return out;
}

ServerAddress ParseServerAddress(std::string_view accountIp) {
    ServerAddress address;
    address.host = BeforeChar(accountIp, ':');
    const std::string portText = AfterChar(accountIp, ':');
    size_t i = 0;
    while (i < portText.size() && portText[i] == ' ') ++i;
    uint64_t value = 0;
    bool digits = false;
    bool overflow = false;
    for (; i < portText.size() && portText[i] >= '0' && portText[i] <= '9'; ++i) {
        digits = true;
        value = value * 10 + static_cast<uint64_t>(portText[i] - '0');
        if (value > 0xFFFFFFFFull) {
            overflow = true;
            break;
        }
    }
    const uint16_t port = (!digits || overflow) ? 0 : static_cast<uint16_t>(value % 65536);
    address.port = port == 0 ? Comm::kDefaultPort : port;
    return address;
}
