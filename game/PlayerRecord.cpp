#include "game/PlayerRecord.h"

#include <algorithm>

namespace {

void WipePlayerRecordText(std::string& s) {
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
}

}  // namespace

std::string PlayerRecord::GetAccount() const {
    std::lock_guard<std::mutex> l(mutex_);
    return account_;
}
std::string PlayerRecord::GetPassword() const {
    std::lock_guard<std::mutex> l(mutex_);
    return password_;
}
std::string PlayerRecord::GetName() const {
    std::lock_guard<std::mutex> l(mutex_);
    return name_;
}
std::string PlayerRecord::GetCharacterInPlay() const {
    std::lock_guard<std::mutex> l(mutex_);
    return characterInPlay_;
}
void PlayerRecord::SetAccount(const std::string& v) {
    std::lock_guard<std::mutex> l(mutex_);
    account_ = v;
}
void PlayerRecord::SetPassword(const std::string& v) {
    std::lock_guard<std::mutex> l(mutex_);
    WipePlayerRecordText(password_);
    password_ = v;
}
void PlayerRecord::SetName(const std::string& v) {
    std::lock_guard<std::mutex> l(mutex_);
    name_ = v;
}
void PlayerRecord::SetCharacterInPlay(const std::string& v) {
    std::lock_guard<std::mutex> l(mutex_);
    characterInPlay_ = v;
}

PlayerRecord& GetPlayer() {
    static PlayerRecord player;
    return player;
}
