QfSparkler::QfSparkler (std::function<double()> millisecondClock)
    : generator (randomDevice())
{
    lastTime = millisecondClock != nullptr ? millisecondClock() : juce::Time::getMillisecondCounterHiRes();
    particles.resize ((size_t) capacity);
    emitters.resize ((size_t) capacity);
}

juce::uint8 QfSparkler::alphaByte (float alpha) noexcept
{
    if (alpha <= 0.0f)
        return 0;

    if (alpha >= 1.0f)
        return 255;

    return (juce::uint8) juce::roundToInt (alpha * 255.0f);
}

void QfSparkler::resized()
{
    const Struct_2D<float> centre { (float) (getWidth() / 2), (float) (getHeight() / 2) };
    std::fill (emitters.begin(), emitters.end(), centre);
}

void QfSparkler::paint (juce::Graphics& g)
{
    // The driver writes the number of emitters, which may exceed the particles there are.
    const auto count = juce::jlimit (0, (int) particles.size(), activeCount);

    for (int i = 0; i < count; ++i)
    {
        const auto& particle = particles[(size_t) i];
        const auto colour = particle.colour.withAlpha (alphaByte (particle.alpha));

        const auto innerRadius = innerRadiusRange (generator);
        const auto outerRadius = outerRadiusRange (generator);
        const auto points = pointsRange (generator);
        const auto angle = angleRange (generator);

        const auto halfWidth = particle.bounds.getWidth() / 2.0f;
        juce::Path star;
        star.addStar (particle.bounds.getCentre(), juce::roundToInt (points), innerRadius * halfWidth,
                      (outerRadius * particle.outerFactor + 1.0f) * halfWidth, angle);

        g.setColour (colour);
        g.fillPath (star);
    }
}
