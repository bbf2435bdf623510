#pragma once

// The round oscilloscope of the clipper page: once per display frame it empties the oscilloscope buffer, keeps
// the newest whole chunk as 100 segment peaks, draws them under a raised-cosine taper across the circle, cut
// flat at the clip level, and lets sparks fly from every third cut point. The owner (the plug-in instance,
// through the buffer's view pointer) switches the trace on and off.
class QF_OscVisualisation : public QfNeuMorphComponent<juce::Component, NeuMorphVariant::outer>,
                            public QF_OSC_Processor::View
{
public:
    static constexpr int numPoints = 100;
    static constexpr int sparkEvery = 3;

    // Binds the view to the buffer. The clock (ms) times the sparks; frames come from the display until a test
    // hands over a source of its own.
    explicit QF_OscVisualisation (QF_OSC_Processor& buffer, std::function<double()> millisecondClock = {});
    ~QF_OscVisualisation() override;

    void setVisualOn (bool shouldBeOn) override;
    bool isVisualOn() const noexcept { return visualOn; }
    bool isRunning() const { return frameSource->isAttached(); }

    // Rebuilds the trace from the present peaks, without sparks.
    void prepareOscilloscopePath();

    void setFrameSource (std::unique_ptr<QfFrameSource> source);

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    juce::Path getComponentShape() const override;

    // One display frame: reads every whole chunk waiting, keeps the newest, rebuilds trace and sparks.
    void frameStep();

    // The taper of point i: 0 at the ends, 1 in the middle.
    static float taperAt (int i) noexcept;
    // A point's value as drawn, 1 being full scale, and whether it was cut.
    static float cutValue (float taperedValue, float clipLevel, bool& wasCut) noexcept;
    // A spark's brightness (capped at 1) and its star's outer fade at an age, both in seconds.
    static float sparkBrightness (float age, float life) noexcept;
    static float sparkFade (float age, float life, float decay) noexcept;

    QF_OSC_Processor& processor;
    float clipThreshold = 0.5f;
    float uiScale = 1.0f;
    float strokeWidth = 2.0f;
    juce::Colour backgroundColour { 0xff363636 };
    juce::Colour traceColour { 0xff98cfc9 };
    juce::Path shapePath;
    juce::Path tracePath;
    std::array<float, numPoints> segmentPeaks {};
    std::array<float, numPoints> taper {};
    std::unique_ptr<QfSparkler> sparkler;

    // Frames that found a whole chunk: one picture each, whatever number of chunks they took.
    int framesWithNewAudio = 0;

private:
    void buildTrace (bool collectSparks);
    void stepSparks (double nowMs);
    float findUiScale() const;

    std::function<double()> clock;
    std::unique_ptr<QfFrameSource> frameSource;
    std::array<float, numPoints> scratchPeaks {};
    bool visualOn = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QF_OscVisualisation)
};
