#include "ThresholdMarkerVertical.h"

void ThresholdMarkerVertical::paintThreshold (juce::Graphics& g)
{
    const float n = paintBody (g);
    if (n <= 0.0f)
        return;

    const auto w = (float) getWidth();
    const auto y = (float) getHeight() / 2.0f;
    g.drawLine (0.0f, y, n, y, 2.0f * scale);
    g.drawLine (w - n, y, w, y, 2.0f * scale);
}
