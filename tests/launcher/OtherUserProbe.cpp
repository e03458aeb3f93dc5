// The probe that does another OS user's work in a fresh process of this program
// (tests/OtherUser.h).
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/OtherUser.h"

MORVANE_OTHER_USER_PROBE()
