#pragma once

// A transparent swarm of small coloured stars whose shapes are drawn anew at every paint, so that they twinkle.
// It has no timer and no motion of its own: its driver writes the particles and repaints at its own frames.
class QfSparkler : public juce::Component
{
public:
    struct Particle
    {
        juce::Colour colour;               // its own alpha is ignored: alpha below holds the opacity
        float alpha = 1.0f;
        float outerFactor = 1.0f;
        Struct_2D<float> position, velocity, acceleration;
        float lifetime = 1.0f;             // seconds
        float age = 2.0f;                  // seconds; older than lifetime, so a new particle counts as expired
        float size = 0.0f;                 // pixels
        float driverParameter1 = 0.0f, driverParameter2 = 0.0f;
        juce::Rectangle<float> bounds;
    };

    // The clock gives the time in milliseconds (high resolution) that lastTime starts from.
    explicit QfSparkler (std::function<double()> millisecondClock = {});

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The alpha byte a particle's opacity is drawn with.
    static juce::uint8 alphaByte (float alpha) noexcept;

    std::random_device randomDevice;
    std::mt19937 generator;
    std::uniform_real_distribution<float> sizeRange { 10.0f, 30.0f };

    std::vector<Particle> particles;
    std::vector<Struct_2D<float>> emitters;
    double lastTime = 0.0;
    int activeCount = 0;

private:
    std::uniform_real_distribution<float> innerRadiusRange { 0.0667f, 0.2f };
    std::uniform_real_distribution<float> outerRadiusRange { 1.0f, 1.0f };
    std::uniform_real_distribution<float> pointsRange { 3.0f, 8.0f };
    std::uniform_real_distribution<float> angleRange { 0.0f, juce::MathConstants<float>::pi };
    int capacity = 100;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfSparkler)
};
