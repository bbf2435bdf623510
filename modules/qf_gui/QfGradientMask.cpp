void QfGradientMask::updateGradients()
{
    const auto w = (float) width;
    const auto h = (float) height;

    for (int edge = 0; edge < 4; ++edge)
    {
        auto& gradient = gradients[(size_t) edge];
        const auto m = (float) margins[(size_t) edge];
        const auto l = (float) gradientLengths[(size_t) edge];

        juce::Point<float> from, to;
        switch (edge)
        {
            case bottom: from = { 0.0f, h - m - l }; to = { 0.0f, h - m }; break;
            case top:    from = { 0.0f, m };         to = { 0.0f, m + l }; break;
            case left:   from = { m, 0.0f };         to = { m + l, 0.0f }; break;
            default:     from = { w - m - l, 0.0f }; to = { w - m, 0.0f }; break;
        }

        auto stop = [&gradient] (int i)
        { return i < gradient.getNumColours() ? gradient.getColour (i) : juce::Colours::transparentBlack; };

        gradient = juce::ColourGradient (stop (0), from, stop (1), to, false);
    }
}

void QfGradientMask::maskChartsEdgesWithGradient (juce::Graphics& g, const juce::Colour& colour)
{
    const auto clear = colour.withAlpha ((juce::uint8) 0);
    const int w = width;
    const int h = height;

    auto paintEdge = [&] (Edge edge, juce::Rectangle<int> strip, juce::Point<int> opaqueAt,
                          juce::Point<int> clearAt, juce::Rectangle<int> band)
    {
        const auto i = (size_t) edge;
        if (! enabled[i])
            return;

        if (margins[i] > 0)
        {
            g.setColour (colour);
            g.fillRect (strip);
        }

        // An empty band has no gradient to speak of: its two ends would coincide.
        if (gradientLengths[i] > 0)
        {
            g.setGradientFill (juce::ColourGradient (colour, opaqueAt.toFloat(), clear, clearAt.toFloat(), false));
            g.fillRect (band);
        }
    };

    const int ml = margins[left], ll = gradientLengths[left];
    const int mt = margins[top], lt = gradientLengths[top];
    const int mr = margins[right], lr = gradientLengths[right];
    const int mb = margins[bottom], lb = gradientLengths[bottom];

    paintEdge (left, { 0, 0, ml, h }, { ml, 0 }, { ml + ll, 0 }, { ml, 0, ll, h });
    paintEdge (top, { 0, 0, w, mt }, { 0, mt }, { 0, mt + lt }, { 0, mt, w, lt });
    paintEdge (right, { w - mr, 0, mr, h }, { w - mr, 0 }, { w - mr - lr, 0 }, { w - lr - mr, 0, lr, h });
    paintEdge (bottom, { 0, h - mb, w, mb }, { 0, h - mb }, { 0, h - mb - lb }, { 0, h - lb - mb, w, lb });
}
