#pragma once

#include <gtest/gtest.h>
#include <qf_gui/include_qf_gui.h>

// A GUI test program holds the font policy for its whole run, as the editor does, so text measures and draws
// the same on every machine. Register it once per program that draws text.
struct FontPolicyEnvironment : ::testing::Environment
{
    void SetUp() override { policy = std::make_unique<QfFontPolicy>(); }
    void TearDown() override { policy.reset(); }

    std::unique_ptr<QfFontPolicy> policy;
};
