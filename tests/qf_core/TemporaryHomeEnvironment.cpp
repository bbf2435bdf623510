#include "TemporaryHomeEnvironment.h"

// Every registry built by these tests keeps its settings under a throw-away HOME, never the user's.
[[maybe_unused]] static auto* const environment = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment);
