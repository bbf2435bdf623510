#pragma once

// The faces built into the plug-in, so text looks the same on every machine. Each call makes a new typeface
// from the embedded file; holders keep the result.
namespace qf_embedded_fonts
{
juce::Typeface::Ptr lato (bool bold, bool italic);
juce::Typeface::Ptr liberationSans (bool bold, bool italic);
} // namespace qf_embedded_fonts
