#include <gtest/gtest.h>
#include <qf_core/include_qf_core.h>

TEST (Smoke, Runs) { EXPECT_TRUE (true); }
