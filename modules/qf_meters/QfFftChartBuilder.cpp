QfFftChartBuilder::QfFftChartBuilder (QfFftProcessor& engineToUse)
    : engine (engineToUse)
{
    setFallingDownType (QfFftFallDownType::proportional);
    setChartType ((QfFftChartType) chartType.load());
}

QfFftChartBuilder::~QfFftChartBuilder()
{
    for (int set = 0; set < engine.getNumBufferSets(); ++set)
        engine.setSpectralPlot (set, std::make_unique<QfDummyFilterSpectralPlot>());

    // Another view's builder may be attached by now; that one stays.
    if (engine.getAttachedBuilder() == this)
        engine.attachFftPathBuilder (nullptr);
}

bool QfFftChartBuilder::setLevelRange (float newMinLevelDb, float newMaxLevelDb)
{
    if (! (newMaxLevelDb - newMinLevelDb >= 1.0f))
        return false;

    minLevelDb = newMinLevelDb;
    maxLevelDb = newMaxLevelDb;
    return true;
}

//==============================================================================
void QfFftChartBuilder::updateBounds()
{
    const float w = chartBounds.getWidth();
    const float h = chartBounds.getHeight();

    if (w <= 0.0f || h <= 0.0f || minFrequency <= 0.0f || maxFrequency <= minFrequency)
        return;

    const float levelRange = maxLevelDb - minLevelDb;
    pixelsPerLn = w / std::log (maxFrequency / minFrequency);
    floorY = chartBounds.getY() + h + 20.0f + h * (1.0f + 20.0f * std::abs (slopeDbPerOctave)) / levelRange;
    approachRate = qf_fft_chart::approachRateFor (returnSpeed);
    fallPixelsPerSecond = h * fallDbPerSecond / levelRange;

    const int width = juce::jmax (1, (int) w);
    const int wanted = requestedColumns > 0 && requestedColumns <= width ? requestedColumns : width;
    columnStep = juce::jlimit (1, width, (int) std::lround (w / (float) wanted));
    effectiveColumnStep = customColumnStep > 0.0f && customColumnStep < (float) columnStep ? customColumnStep
                                                                                            : (float) columnStep;

    // Half a step left of the chart and three columns past it, so the curve enters and leaves smoothly.
    const int count = (int) std::lround (w / (float) columnStep) + 3;
    const int half = juce::jmax (1, (int) std::lround ((float) columnStep / 2.0f));
    const int x0 = (int) (chartBounds.getX() - (float) half);

    columnXs.resize ((size_t) count);
    columnXsFloat.resize ((size_t) count);

    for (int k = 0; k < count; ++k)
    {
        columnXs[(size_t) k] = x0 + k * columnStep;
        columnXsFloat[(size_t) k] = (float) columnXs[(size_t) k];
    }

    columnCount.store (count);

    for (size_t set = 0; set < (size_t) numSets; ++set)
    {
        auto& points = chartPoints[set];
        points.resize ((size_t) count);

        for (int k = 0; k < count; ++k)
            points[(size_t) k] = { columnXsFloat[(size_t) k], floorY };

        auto& overlay = *overlayPlots[set];
        overlay.prepareToPlot (minFrequency, maxFrequency, columnXsFloat.data(), count);
        overlay.needsRecalculation.store (true);
        paths[set].preallocateSpace (3 * count + 16);
    }

    boundsChanged.store (true);

    // Tilt by slopeDbPerOctave per octave, pivoting at 1 kHz: pixels of y per pixel of x.
    const float shear = (h / levelRange) / (pixelsPerLn * -std::log (2.0f)) * slopeDbPerOctave;
    const float pivot = (float) std::lround (std::log (1000.0f / minFrequency) * pixelsPerLn);
    slopeTransform = juce::AffineTransform (1.0f, 0.0f, 0.0f, shear, 1.0f, -shear * pivot);

    engine.attachFftPathBuilder (this);
    engine.updateChartScale (*this);
}

void QfFftChartBuilder::prepareToDraw (int sampleRate, int fftSize, int numberOfSets)
{
    const auto m = (size_t) juce::jmax (0, numberOfSets);
    paths.resize (m);
    chartPoints.resize (m);
    binPoints.resize (m);
    setVisibility.resize (m, false);

    while (overlayPlots.size() < m)
        overlayPlots.push_back (std::make_unique<QfDummyFilterSpectralPlotGUI>());

    overlayPlots.resize (m);

    for (size_t set = 0; set < m; ++set)
        overlayPlots[set]->setIndex = (int) set;

    numSets = (int) m;
    binWidthHz = fftSize > 0 ? (float) sampleRate / (float) fftSize : 0.0f;
    binSlotCount.store (juce::jmax (0, fftSize) / 2 + 2);

    // Remap on the next chart call even when the chart has no size yet.
    boundsChanged.store (true);
    updateBounds();
}

void QfFftChartBuilder::setChartType (QfFftChartType newType)
{
    chartType.store ((int) newType);

    switch (newType)
    {
        case QfFftChartType::filledArea:
            chartFunction = [this] (const FrameStore& frame) { drawFilledArea (frame); };
            break;

        case QfFftChartType::bars:
        case QfFftChartType::dots:
        case QfFftChartType::pointsOnly:
            chartFunction = [this, newType] (const FrameStore& frame) { drawFromBinPoints (frame, newType); };
            break;

        default:
            break;
    }

    updateBounds();
}

void QfFftChartBuilder::setFallingDownType (QfFftFallDownType newType)
{
    fallDownType = (int) newType;

    if (frozen.load())
        fallFunction = [] (float v, float p) { return qf_fft_chart::holdHighest (v, p); };
    else if (newType == QfFftFallDownType::linear)
        fallFunction = [this] (float v, float p) { return qf_fft_chart::fallLinearly (v, p, frameTimeMs, fallPixelsPerSecond, floorY); };
    else if (newType == QfFftFallDownType::proportional)
        fallFunction = [this] (float v, float p) { return qf_fft_chart::approach (v, p, frameTimeMs, approachRate); };
}

void QfFftChartBuilder::resetFftChart (bool clearAnalysisToo)
{
    if (clearAnalysisToo)
        engine.clearFftStorage();

    engine.clearGuiStorage();

    for (auto& points : binPoints)
        for (auto& point : points)
            point.y = floorY;

    for (auto& points : chartPoints)
        for (auto& point : points)
            point.y = floorY;

    for (auto& path : paths)
        path.clear();
}

//==============================================================================
int QfFftChartBuilder::xOfFrequency (float frequency) const noexcept
{
    return (int) std::nearbyint (std::log (frequency / minFrequency) * pixelsPerLn + chartBounds.getX());
}

void QfFftChartBuilder::remapBinPointsXs()
{
    const int slots = juce::jmax (0, binSlotCount.load());
    groupSizes.assign ((size_t) slots, 0);

    for (auto& points : binPoints)
        points.assign ((size_t) slots, { 0, floorY });

    pointCount = 0;
    firstGroup = 0;

    if (slots < 3 || columnXs.empty() || binPoints.empty() || binWidthHz <= 0.0f)
        return;

    auto& points = binPoints.front();
    const int c0 = columnXs.front();
    const int dcX = xOfFrequency (binWidthHz / 2.0f);
    int count = 0;

    // Leading points left of DC let the curve enter the chart smoothly when the lowest bins sit inside it.
    if (xOfFrequency (binWidthHz) < c0)
    {
        firstGroup = 0;
    }
    else if (dcX < c0)
    {
        firstGroup = 1;
        points[(size_t) count++].x = dcX - 10;
    }
    else
    {
        firstGroup = 2;
        points[(size_t) count++].x = c0 - 20;
        points[(size_t) count++].x = c0 - 10;
    }

    points[(size_t) count].x = dcX;
    groupSizes[(size_t) count++] = 1;

    // Bins that land on the same pixel form one group, drawn as one point.
    for (int bin = 1; bin < slots - 2; ++bin)
    {
        const int x = xOfFrequency ((float) bin * binWidthHz);

        if (x == points[(size_t) count - 1].x)
        {
            ++groupSizes[(size_t) count - 1];
        }
        else
        {
            points[(size_t) count].x = x;
            groupSizes[(size_t) count++] = 1;
        }
    }

    pointCount = count;

    for (size_t set = 1; set < binPoints.size(); ++set)
        for (int p = 0; p < count; ++p)
            binPoints[set][(size_t) p].x = points[(size_t) p].x;
}

//==============================================================================
juce::Point<float> QfFftChartBuilder::pointAt (const std::vector<BinPoint>& points, int index) const noexcept
{
    const auto& point = points[(size_t) juce::jmin (index, pointCount - 1)];
    return { (float) point.x, point.y };
}

void QfFftChartBuilder::startChartCall()
{
    bool expected = true;

    if (boundsChanged.compare_exchange_strong (expected, false))
        remapBinPointsXs();

    frameTimeMs = qf_fft_chart::frameTimeMs;
}

bool QfFftChartBuilder::frameCovers (const FrameStore& frame, size_t set) const noexcept
{
    return set < frame.size() && set < setVisibility.size() && setVisibility[set]
        && frame[set].getNumChannels() > 0
        && frame[set].getNumSamples() >= binSlotCount.load() - 2
        && chartPoints[set].size() >= columnXs.size()
        && ! columnXs.empty()
        && pointCount >= juce::jmax (3, firstGroup + 2);
}

void QfFftChartBuilder::drawFilledArea (const FrameStore& frame)
{
    startChartCall();
    const int columns = (int) columnXs.size();

    for (size_t set = 0; set < (size_t) numSets; ++set)
    {
        if (! frameCovers (frame, set))
            continue;

        auto& overlay = *overlayPlots[set];
        bool expected = true;

        if (overlay.needsRecalculation.compare_exchange_strong (expected, false))
        {
            overlay.recalculateGraph (overlay.curve, overlay.auxiliary);
            overlay.plotValues = static_cast<float*> (overlay.curve.getData());
        }

        auto& points = binPoints[set];
        const float* values = frame[set].getReadPointer (0);

        for (int p = firstGroup, bin = 0; p < pointCount; ++p)
        {
            const int size = groupSizes[(size_t) p];
            points[(size_t) p].y = *std::min_element (values + bin, values + bin + size);
            bin += size;
        }

        for (int p = firstGroup - 1; p >= 0; --p)
        {
            const auto a = pointAt (points, p + 1), b = pointAt (points, p + 2);
            points[(size_t) p].y = a.y + (b.y - a.y) * ((float) points[(size_t) p].x - a.x) / (b.x - a.x);
        }

        auto& path = paths[set];
        auto& columnPoints = chartPoints[set];
        path.clear();
        path.startNewSubPath (columnXsFloat.front(), areaBottomFactor * floorY);

        int k = 0;

        for (int i = 1; i + 1 < pointCount && k < columns; ++i)
        {
            const auto segment = qf_fft_chart::CurveSegment::through (pointAt (points, i - 1), pointAt (points, i),
                                                                      pointAt (points, i + 1), pointAt (points, i + 2),
                                                                      qf_fft_chart::CurveExponent::centripetal);

            for (; k < columns && columnXs[(size_t) k] <= points[(size_t) i + 1].x; ++k)
            {
                const float y = fallFunction (segment.valueAt (columnXsFloat[(size_t) k]), columnPoints[(size_t) k].y);
                columnPoints[(size_t) k].y = y;
                path.lineTo (columnXsFloat[(size_t) k], y);
            }
        }

        path.applyTransform (slopeTransform);
        closeFilledArea (path, k - 1);
    }
}

void QfFftChartBuilder::closeFilledArea (juce::Path& path, int lastColumn)
{
    if (lastColumn < 0)
    {
        path.clear();
        return;
    }

    const auto last = path.getCurrentPosition();
    path.lineTo (last.x + (float) columnStep, last.y);
    path.lineTo (last.x, areaBottomFactor * floorY);
    path.lineTo (columnXsFloat.front(), areaBottomFactor * floorY);
    path.closeSubPath();
}

void QfFftChartBuilder::drawFromBinPoints (const FrameStore& frame, QfFftChartType type)
{
    startChartCall();
    const int columns = (int) columnXs.size();
    const auto exponent = type == QfFftChartType::bars ? qf_fft_chart::CurveExponent::centripetal
                                                       : qf_fft_chart::CurveExponent::flat;

    for (size_t set = 0; set < (size_t) numSets; ++set)
    {
        if (! frameCovers (frame, set))
            continue;

        auto& points = binPoints[set];
        auto& columnPoints = chartPoints[set];
        const float* values = frame[set].getReadPointer (0);
        int next = firstGroup, bin = 0, k = 0;

        // Ballistics run on the bin points, each updated just before a segment needs it; a point that lies
        // between columns carries the previous point's peak so a narrow peak still reaches the next column.
        const auto updateThrough = [&] (int last)
        {
            for (; next <= last && next < pointCount; ++next)
            {
                const int size = groupSizes[(size_t) next];
                float y = fallFunction (*std::min_element (values + bin, values + bin + size), points[(size_t) next].y);
                bin += size;

                if (next > firstGroup && k < columns && points[(size_t) next].x < columnXs[(size_t) k])
                    y = std::min (y, points[(size_t) next - 1].y);

                points[(size_t) next].y = y;
            }
        };

        updateThrough (firstGroup + 2);

        for (int p = firstGroup - 1; p >= 0; --p)
            points[(size_t) p].y = 2.0f * points[(size_t) p + 1].y - points[(size_t) p + 2].y;

        columnPoints.front().y = points.front().y;
        k = 1;

        for (int i = 1; i + 1 < pointCount && k < columns; ++i)
        {
            updateThrough (i + 2);
            const auto segment = qf_fft_chart::CurveSegment::through (pointAt (points, i - 1), pointAt (points, i),
                                                                      pointAt (points, i + 1), pointAt (points, i + 2),
                                                                      exponent);

            for (; k < columns && columnXs[(size_t) k] <= points[(size_t) i + 1].x; ++k)
                columnPoints[(size_t) k].y = segment.valueAt (columnXsFloat[(size_t) k]);
        }

        if (type == QfFftChartType::pointsOnly)
            continue;

        auto& path = paths[set];
        path.clear();

        for (int c = 0; c < k; ++c)
        {
            const auto point = columnPoints[(size_t) c];

            if (type == QfFftChartType::bars)
                path.addRectangle (juce::Rectangle<float>::leftTopRightBottom (point.x - effectiveColumnStep / 2.0f,
                                                                               std::min (point.y, floorY),
                                                                               point.x + effectiveColumnStep / 2.0f,
                                                                               std::max (point.y, floorY)));
            else
                path.addEllipse (point.x - dotDiameter / 2.0f, point.y - dotDiameter / 2.0f, dotDiameter, dotDiameter);
        }

        path.applyTransform (slopeTransform);
    }
}
