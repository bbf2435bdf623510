#include "TolerantXErrors.h"

// These tests open the meters window on the CI's bare X server.
[[maybe_unused]] static auto* const xErrors = ::testing::AddGlobalTestEnvironment (new TolerantXErrors);
