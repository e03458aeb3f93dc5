// The saved accounts of the built-in launcher: "accounts.bin" in the user folder.
//
// File: a 32-bit little-endian record count (0 to 1,000), then per record the account name and
// the password field, each a 32-bit little-endian length (0 to 4,096) and that many bytes XORed
// with the account table (byte i of a string with table byte i mod 64). A password field is the
// password sealed for the current user (core/UserSealing.h); a field without the seal's mark is
// clear text from an older program, used as it is and sealed at the next save; a field that has
// the mark but does not open here (another user's or machine's file, damage) reads as an empty
// password. Anything after the last record is ignored.
#pragma once
#include <map>
#include <string>

class UserSealing;

// Account name to password, ordered by the names' bytes compared as unsigned values.
using SavedAccounts = std::map<std::string, std::string>;

inline constexpr int kMaxSavedAccounts = 1000;
inline constexpr int kMaxSavedAccountText = 4096;

// Never fails: a missing or bad file gives an empty map, a cut file the whole records before the
// cut. Records with an empty name (after cutting at the first zero byte) or a name seen before
// are skipped.
SavedAccounts LoadAccounts(const std::string& path);
SavedAccounts LoadAccounts(const std::string& path, UserSealing& sealing);

// Writes the whole file (mode 0600) to a new temporary "<path>.XXXXXX" of a unique name in the
// same folder (WriteFileReplacing, core/BinaryFile.h), flushes it and renames it over the path;
// the old file is never removed first, and a failed write removes the temporary. False when the
// file was not replaced or a password could not be sealed (nothing is then written).
bool SaveAccounts(const std::string& path, const SavedAccounts& accounts);
bool SaveAccounts(const std::string& path, const SavedAccounts& accounts, UserSealing& sealing);

// XORs the bytes in place with the account table; twice gives the text back.
void ScrambleAccountText(std::string& text);
