#include <gtest/gtest.h>

#include "core/Version.h"

TEST(Version, LabelAndProtocolCode) {
    const std::string v = GetVersionText();
    EXPECT_FALSE(v.empty());
    EXPECT_EQ(GetVersionLabel(""), v);
    EXPECT_EQ(GetVersionLabel("Version"), "Version " + v);
    EXPECT_EQ(kProtocolVersion, 1815);
}
