// Where a test finds the checkout, its own build folder and the build's test server. The build
// writes them into one small generated file (tests/CMakeLists.txt, library test_paths) rather than
// into every test file's compiler options: a test file then compiles the same in any clone of the
// checkout, and the compiler cache of one clone serves the next.
#pragma once

namespace morvane_test {
const char* SourceDir();          // the checkout's root
const char* BinaryDir();          // the build folder's root
const char* TestServerProgram();  // tools/testserver of this build; "" in a build without it
const char* PythonProgram();      // the Python the build found (Debian's first); "" when none
}  // namespace morvane_test
