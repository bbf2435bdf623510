#include "FontPolicyEnvironment.h"

// The GUI tests measure and draw text: they do it through the font policy, as the editor does.
[[maybe_unused]] static auto* const fontPolicy = ::testing::AddGlobalTestEnvironment (new FontPolicyEnvironment);
