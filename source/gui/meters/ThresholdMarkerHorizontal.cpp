#include "ThresholdMarkerHorizontal.h"

void ThresholdMarkerHorizontal::paintThreshold (juce::Graphics& g)
{
    const float n = paintBody (g);
    if (n <= 0.0f)
        return;

    const auto x = (float) getWidth() / 2.0f;
    const auto h = (float) getHeight();
    g.drawLine (x, 0.0f, x, n, 2.0f * scale);
    g.drawLine (x, h - n, x, h, 2.0f * scale);
}
