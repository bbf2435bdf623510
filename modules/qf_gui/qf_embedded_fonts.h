#pragma once

// The faces built into the plug-in, so text looks the same on every machine. Each call makes a new typeface
// from the embedded file; holders keep the result.
namespace qf_embedded_fonts
{
juce::Typeface::Ptr lato (bool bold, bool italic);
juce::Typeface::Ptr liberationSans (bool bold, bool italic);
// The needle faces' own: a bold condensed face for the dBFS scale and a heavy one for the PPM numerals.
juce::Typeface::Ptr dejaVuSansCondensedBold();
juce::Typeface::Ptr latoBlack();
// The VU faces': a medium geometric sans (design 1) and a squared bold sans (design 2).
juce::Typeface::Ptr leagueSpartanMedium();
juce::Typeface::Ptr playBold();
} // namespace qf_embedded_fonts
