#include "support/TemporaryHomeEnvironment.h"

// The plug-in runs inside this process: it must find the throw-away HOME before the first instance is built.
[[maybe_unused]] static auto* const environment = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment);
