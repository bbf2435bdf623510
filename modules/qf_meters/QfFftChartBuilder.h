#pragma once

enum class QfFftChartType : int { filledArea = 0, bars = 1, dots = 2, pointsOnly = 3 };
enum class QfFftFallDownType : int { proportional = 0, linear = 1 };

// Turns the frames a spectrum engine publishes into what an analyser view draws: one path per buffer set on a
// logarithmic frequency axis, in evenly spaced pixel columns, with rise and fall ballistics and a tilt around
// 1 kHz. The view writes the geometry and options, then calls updateBounds. Message thread only; the engine
// reads the geometry through the copy updateBounds publishes to it.
class QfFftChartBuilder
{
public:
    using FrameStore = QfFftFrameStore;
    using BinPoint = qf_Point<int, float>;

    explicit QfFftChartBuilder (QfFftProcessor& engineToUse);
    virtual ~QfFftChartBuilder();

    void updateBounds();
    void prepareToDraw (int sampleRate, int fftSize, int numberOfSets);
    void setChartType (QfFftChartType newType);
    void setFallingDownType (QfFftFallDownType newType);
    void resetFftChart (bool clearAnalysisToo);
    void remapBinPointsXs();

    // Refuses a range of less than 1 dB, which would leave nothing to scale by.
    bool setLevelRange (float newMinLevelDb, float newMaxLevelDb);
    float getMinLevelDb() const noexcept { return minLevelDb; }
    float getMaxLevelDb() const noexcept { return maxLevelDb; }

    QfFftProcessor& getEngine() const noexcept { return engine; }

    // Geometry and options, written by the view.
    juce::Rectangle<float> chartBounds;
    int requestedColumns = 0;
    float customColumnStep = 0.0f;
    float minFrequency = 10.0f;
    float maxFrequency = 30000.0f;
    float returnSpeed = 1.0f;
    float fallDbPerSecond = 48.0f;
    float slopeDbPerOctave = 0.0f;
    std::atomic<bool> frozen { false };
    std::atomic<int> chartType { (int) QfFftChartType::filledArea };
    int fallDownType = (int) QfFftFallDownType::proportional;

    // Derived by updateBounds and prepareToDraw.
    float floorY = 0.0f;
    float pixelsPerLn = 0.0f;
    float approachRate = 0.04f;
    float fallPixelsPerSecond = 0.0f;
    int columnStep = 1;
    float effectiveColumnStep = 1.0f;
    std::vector<int> columnXs;
    std::vector<float> columnXsFloat;
    std::atomic<int> columnCount { 0 };
    juce::AffineTransform slopeTransform;
    float binWidthHz = 0.0f;
    std::atomic<int> binSlotCount { 0 };
    int numSets = 0;
    std::atomic<bool> boundsChanged { false };

    // Bin-to-column mapping, rebuilt by the first chart call after a bounds change.
    std::vector<int> groupSizes;
    int pointCount = 0;
    int firstGroup = 0;
    std::vector<std::vector<BinPoint>> binPoints;

    // Per buffer set.
    std::vector<juce::Path> paths;
    std::vector<std::vector<juce::Point<float>>> chartPoints;
    std::vector<bool> setVisibility;
    std::vector<std::unique_ptr<QfFilterSpectralPlotGUI>> overlayPlots;

    std::function<float (float, float)> fallFunction;
    std::function<void (const FrameStore&)> chartFunction;
    float frameTimeMs = qf_fft_chart::frameTimeMs;

private:
    // The filled area is closed this far below the floor line, so even a tilted curve closes out of sight.
    static constexpr float areaBottomFactor = 2.1f;
    static constexpr float dotDiameter = 4.0f;

    // A view of one set's bin points for the curve arithmetic.
    juce::Point<float> pointAt (const std::vector<BinPoint>& points, int index) const noexcept;
    int xOfFrequency (float frequency) const noexcept;
    bool frameCovers (const FrameStore& frame, size_t set) const noexcept;
    void startChartCall();
    void drawFilledArea (const FrameStore& frame);
    void drawFromBinPoints (const FrameStore& frame, QfFftChartType type);
    void closeFilledArea (juce::Path& path, int lastColumn);

    QfFftProcessor& engine;
    float minLevelDb = -90.0f;
    float maxLevelDb = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfFftChartBuilder)
};
