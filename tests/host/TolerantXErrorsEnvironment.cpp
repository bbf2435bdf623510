#include "support/TolerantXErrors.h"

// The hosted plug-in opens its meters window from restored settings; on the bare X server of the tests that must
// not end the host.
[[maybe_unused]] static auto* const environment = ::testing::AddGlobalTestEnvironment (new TolerantXErrors);
