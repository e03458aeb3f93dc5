// The publisher's patch-list key the program carries: hex text of the DER SubjectPublicKeyInfo of
// an ECDSA P-256 key, or empty in a program that never updates its files.
//
// It is defined in a translation unit of its own (launcher/key/PatchKey.cpp, library patch_key,
// from the build value MORVANE_PATCH_PUBLIC_KEY), which the launcher's library links after itself:
// a program that brings its own definition as one of its objects carries that key instead, with
// every library the same. The tests' copy of the program with a key made for them is linked so
// (morvane_testkey, tests/launcher/CMakeLists.txt).
#pragma once

const char* BuiltInPatchPublicKey();
