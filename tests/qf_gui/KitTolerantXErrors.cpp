#include <TolerantXErrors.h>

// A popup menu opens a window on the bare X server.
[[maybe_unused]] static auto* const xErrors = ::testing::AddGlobalTestEnvironment (new TolerantXErrors);
