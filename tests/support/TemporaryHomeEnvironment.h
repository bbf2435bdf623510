#pragma once

#include "TemporaryHome.h"
#include <gtest/gtest.h>

// For a test program whose every plug-in must keep its settings under a throw-away HOME: registered once, it
// sets HOME before the first test runs, so also before any plug-in is built.
struct TemporaryHomeEnvironment : ::testing::Environment
{
    void SetUp() override { home = std::make_unique<TemporaryHome>(); }
    void TearDown() override { home.reset(); }

    std::unique_ptr<TemporaryHome> home;
};
