#pragma once

#include <qf_hid/include_qf_hid.h>

// What the mirror tests share: a signed 16-bit field in tenths at a fixed offset, as the unit keeps most levels,
// and a control of the editor as the source of user changes.
namespace mirror_test
{
inline int read16 (const juce::uint8* frame, int offset)
{
    return (int) (juce::int16) (juce::uint16) (frame[offset] | (frame[offset + 1] << 8));
}

template <int offset>
void write16 (juce::uint8* frame, int value)
{
    frame[offset] = (juce::uint8) (value & 0xFF);
    frame[offset + 1] = (juce::uint8) ((value >> 8) & 0xFF);
}

inline float tenthsToFloat (int n) { return (float) n * 0.1f; }
inline int floatToTenths (float v) { return (int) std::lround (v * 10.0f); }

struct EditorControl : QfParamsManager::AutomatableParamListener,
                       QfParamsManager::NonAutomatableParamListener
{
    void nonAutomatableParamValueChanged (int, juce::var) override {}
};
} // namespace mirror_test
