#pragma once

// The version every screen shows: the build's own (the project version given to CMake), so the main menu, the
// signature and what the host reads cannot drift apart.
inline constexpr const char* pluginVersion = JucePlugin_VersionString;
