#pragma once

#include <qf_meters/include_qf_meters.h>

#include <array>

// The V-SCOPE page's view: the stereo image as fading ring-shaped dots in the upper half of a circle (angle for
// balance and phase, distance for level) and, under it, a ruler whose marker shows the smoothed sign agreement of
// the two channels from "-1" to "+1". Fed by the instance's vectorscope processor; it lays itself out for its
// page's 560 x 360 and is scaled by the page's transform.
class VN2_VScopeComponent : public QF_DspVisualiser
{
public:
    // The correlation ruler: a red-yellow-green bar with a triangular marker that the view moves once per frame.
    class PhaseRuller : public juce::Component
    {
    public:
        explicit PhaseRuller (const float& viewScale);

        void paint (juce::Graphics& g) override;
        void resized() override;

        // One frame of the marker's approach to its target: 1 / markerDivisor of the remaining distance, stopping
        // once the two agree to the hundredth. Called by the view's frame step, never by painting.
        void stepMarker();

        const float& scale;
        float markerPosition = 0.5f;
        float markerStep = 0.0f;
        float markerTarget = 0.5f;
        float markerDivisor = 1.0f;
        float barLeft = 0.0f, barRight = 0.0f, barLength = 0.0f;
        std::array<juce::Rectangle<float>, 3> tickRects;
        juce::Rectangle<float> barRect;
        juce::ColourGradient barGradient;
        juce::Path markerPath;
        juce::Label minusLabel, phaseLabel, plusLabel;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhaseRuller)
    };

    // A fixed-capacity ring: the oldest entry sits at the write position.
    template <typename T>
    struct Ring
    {
        std::vector<T> items;
        int write = 0;

        void reset (int capacity, T value)
        {
            items.assign ((size_t) capacity, value);
            write = 0;
        }
        void fill (T value)
        {
            std::fill (items.begin(), items.end(), value);
            write = 0;
        }
        void push (T value) noexcept
        {
            items[(size_t) write] = value;
            write = write + 1 == (int) items.size() ? 0 : write + 1;
        }
        int size() const noexcept { return (int) items.size(); }
        // Counted from the oldest.
        const T& fromOldest (int index) const noexcept { return items[(size_t) ((write + index) % size())]; }
        const T& newest() const noexcept { return fromOldest (size() - 1); }
    };

    static constexpr int capacity = 1200;
    static constexpr double frameMs = 1000.0 / 60.0;

    explicit VN2_VScopeComponent (QF_VScopeProcessor& processor);
    ~VN2_VScopeComponent() override;

    // Any thread: only notes the rate. The buffers and the smoother are rebuilt on the message thread before the
    // next frame step uses them, so a preparation never replaces what painting reads.
    void prepareToPlay (double sampleRate, int blockSize, int channelCount) override;
    void processBuffer (juce::AudioBuffer<float>& window) override;
    void prepareToPaint (double elapsedMs) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The smallest multiple of 20 not below round(rate / 60): 740 at 44.1 kHz, 800 at 48 kHz.
    static int hopLengthFor (double sampleRate);
    // A second-order Butterworth low-pass at 60 Hz (bilinear), coefficients rounded to single precision.
    struct Smoother
    {
        double b0, b1, b2, a1, a2;
    };
    static Smoother smootherFor (double sampleRate);
    // The dot offset from the centre for a sample pair, for a scope of radius r.
    static juce::Point<float> dotOffset (float left, float right, float r);
    // The alpha byte of fading group g of `groups` (0 the oldest).
    static juce::uint8 groupAlpha (int group, int groups);

    float scale = 1.0f;
    float strokeThickness = 1.0f;
    int pointsPerFrame = 20;
    int frameCount = 60;
    int sampleCounter = 0;
    int hopLength = 800;
    int pointStep = 40;
    juce::Path outlinePath, chordPath, lrPath, midPath;
    double frameAccumulator = 0.0;
    int newPointCount = 0;
    juce::Point<float> idlePoint;
    float radius = 0.0f;
    Ring<juce::Point<float>> inputPoints, displayPoints;
    Ring<float> inputCorrelation, displayCorrelation;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    juce::Path dotPath;
    std::array<juce::Label, 5> axisLabels;
    PhaseRuller phaseRuler;

    // Idle entries pushed since the last measured dot.
    int idleRun = 0;

private:
    void applyPendingPreparation();
    void rebuildForRate (double sampleRate);
    void pushToDisplay (juce::Point<float> point, float correlation) noexcept;

    // The static picture (half circle and graticule), the clip mask and the dot sprites, per size and pixel scale.
    void updateCaches (float pixelScale);
    // Draws one dot into the frame picture at a device position relative to the box, faded by alpha (0..255).
    void blendSprite (juce::Image::BitmapData& target, const std::vector<juce::PixelARGB>& sprite, int left, int top,
                      int alpha) const noexcept;
    juce::Point<float> centre() const noexcept { return { radius + 30.0f, radius + 30.0f }; }

    std::atomic<double> pendingRate { 0.0 };
    std::atomic<bool> preparationPending { false };

    static constexpr int spritePhases = 4;
    float cachedPixelScale = 0.0f;
    bool cachesValid = false;
    juce::Rectangle<int> deviceBox;
    juce::Image background, frame;
    std::vector<juce::uint8> clipMask;
    std::array<std::vector<juce::PixelARGB>, spritePhases * spritePhases> sprites;
    int spriteSize = 1;
    float spriteOffset = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_VScopeComponent)
};
