#include "TemporaryHomeEnvironment.h"

// Every instance built by these tests installs its presets and keeps its settings under a throw-away HOME.
[[maybe_unused]] static auto* const environment = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment);
