QF_OscVisualisation::QF_OscVisualisation (QF_OSC_Processor& buffer, std::function<double()> millisecondClock)
    : QfNeuMorphComponent ("QF_OscVisualisation"),
      processor (buffer),
      clock (millisecondClock != nullptr ? std::move (millisecondClock)
                                         : std::function<double()> ([] { return juce::Time::getMillisecondCounterHiRes(); })),
      frameSource (std::make_unique<QfVBlankFrameSource>())
{
    for (int i = 0; i < numPoints; ++i)
        taper[(size_t) i] = taperAt (i);

    processor.view = this;

    sparkler = std::make_unique<QfSparkler> (clock);
    sparkler->setInterceptsMouseClicks (false, false);
    addChildComponent (*sparkler);
    setOpaque (false);
}

QF_OscVisualisation::~QF_OscVisualisation()
{
    frameSource->detach();

    // The instance reaches the view through the buffer also while no editor is open: it must never find a
    // deleted one. A newer view that has taken the pointer keeps it.
    if (processor.view == this)
    {
        processor.view = nullptr;
        processor.enabled.exchange (false);
    }

    sparkler.reset();
}

float QF_OscVisualisation::taperAt (int i) noexcept
{
    return (std::cos (juce::MathConstants<float>::twoPi * (float) i / (float) numPoints - juce::MathConstants<float>::pi)
            + 1.0f) / 2.0f;
}

float QF_OscVisualisation::cutValue (float v, float clipLevel, bool& wasCut) noexcept
{
    // Silence is never cut, also at a clip level of 0: nothing flies off a flat line.
    wasCut = v != 0.0f && std::abs (v) >= clipLevel;
    if (! wasCut)
        return v;

    return v < 0.0f ? -clipLevel : clipLevel;
}

float QF_OscVisualisation::sparkBrightness (float age, float life) noexcept
{
    if (! (life > 0.0f))
        return 0.0f;

    const auto top = 0.92f * life;
    const auto b = age < top ? age / top : age / (life * (0.92f - 1.0f)) + 1.0f / (1.0f - 0.92f);
    return juce::jmin (1.0f, b);
}

float QF_OscVisualisation::sparkFade (float age, float life, float decay) noexcept
{
    if (! (life > 0.0f))
        return 0.0f;

    const auto top = 0.92f * life;
    if (age < top)
        return std::pow (10.0f, (age - top) * decay);

    return age / (life * (0.92f - 1.0f)) + 1.0f / (1.0f - 0.92f);
}

void QF_OscVisualisation::setFrameSource (std::unique_ptr<QfFrameSource> source)
{
    const auto wasAttached = frameSource->isAttached();
    frameSource->detach();
    frameSource = std::move (source);

    if (wasAttached)
        frameSource->attach (*this, [this] { frameStep(); });
}

void QF_OscVisualisation::setVisualOn (bool shouldBeOn)
{
    visualOn = shouldBeOn;

    if (shouldBeOn)
    {
        if (getWidth() > 0 && getHeight() > 0 && isVisible() && ! frameSource->isAttached())
        {
            sparkler->setVisible (true);
            frameSource->attach (*this, [this] { frameStep(); });
            processor.enabled.exchange (true);
        }
        return;
    }

    frameSource->detach();
    sparkler->setVisible (false);
    repaint();
}

void QF_OscVisualisation::visibilityChanged()
{
    QfNeuMorphComponent::visibilityChanged();

    if (isVisible())
    {
        resized();
        return;
    }

    processor.enabled.exchange (false);
    frameSource->detach();
}

float QF_OscVisualisation::findUiScale() const
{
    if (auto* editor = findParentComponentOfClass<QfPluginEditor>())
        if (editor->scaleParamIndex >= 0 && editor->scaleParamIndex < editor->getNumEditorParams())
        {
            const auto value = editor->getEditorParamValue (editor->scaleParamIndex);
            if (! value.isVoid())
            {
                const auto s = (float) (double) value;
                if (std::isfinite (s) && s > 0.0f)
                    return s;
            }
        }

    return 1.0f;
}

void QF_OscVisualisation::resized()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    uiScale = findUiScale();
    strokeWidth = 2.0f * uiScale;

    const auto blur = juce::roundToInt (10.0f * uiScale);
    if (outerNeu->spread != 0 || outerNeu->blur != blur || outerNeu->distance != 0)
    {
        outerNeu->spread = 0;
        outerNeu->blur = blur;
        outerNeu->distance = 0;
        outerNeu->prepNeuImages();
        outerNeu->repaint();
    }

    shapePath = getComponentShape();
    // Always at the present size: a trace kept from the old size would stick out of the circle until audio came.
    prepareOscilloscopePath();

    setVisualOn (visualOn);
    sparkler->setBounds (getLocalBounds());
}

juce::Path QF_OscVisualisation::getComponentShape() const
{
    juce::Path shape;
    shape.addEllipse (0.0f, 0.0f, (float) getWidth(), (float) getHeight());
    return shape;
}

void QF_OscVisualisation::prepareOscilloscopePath()
{
    buildTrace (false);
}

void QF_OscVisualisation::buildTrace (bool collectSparks)
{
    const auto w = (float) getWidth();
    const auto halfHeight = (float) getHeight() / 2.0f;
    int sparks = 0;

    tracePath.clear();
    tracePath.startNewSubPath (0.0f, halfHeight + taper[0] * segmentPeaks[0] * halfHeight);

    for (int k = 1; k < numPoints; ++k)
    {
        auto v = taper[(size_t) k] * segmentPeaks[(size_t) k];
        bool wasCut = false;
        if (visualOn)
            v = cutValue (v, clipThreshold, wasCut);

        const auto x = w * (float) k / (float) (numPoints - 1);
        const auto y = halfHeight + v * halfHeight;
        tracePath.lineTo (x, y);

        if (collectSparks && wasCut && k % sparkEvery == 0 && sparks < (int) sparkler->emitters.size())
            sparkler->emitters[(size_t) sparks++] = { x, y };
    }

    if (collectSparks)
        sparkler->activeCount = sparks;
}

void QF_OscVisualisation::frameStep()
{
    // Every whole chunk waiting goes: a frame lasts longer than a chunk, and taking one a frame would leave
    // the trace ever further behind the audio with the buffer full. The buffer holds fewer chunks than this
    // bound even with the audio thread writing on meanwhile.
    bool newAudio = false;
    for (int i = 0; i < 2 * QF_OSC_Processor::chunksInFifo && processor.readChunk (scratchPeaks.data(), numPoints); ++i)
        newAudio = true;

    if (newAudio)
    {
        ++framesWithNewAudio;
        segmentPeaks = scratchPeaks;
        buildTrace (sparkler != nullptr);

        if (sparkler != nullptr)
            stepSparks (clock());
    }

    repaint();
}

void QF_OscVisualisation::stepSparks (double nowMs)
{
    auto& s = *sparkler;
    const auto dt = (float) juce::jmax (0.0, (nowMs - s.lastTime) / 1000.0 * 0.5);
    s.lastTime = nowMs;

    auto& random = s.generator;
    const auto count = juce::jlimit (0, (int) s.particles.size(), s.activeCount);

    for (int i = 0; i < count; ++i)
    {
        auto& p = s.particles[(size_t) i];
        p.velocity.x += p.acceleration.x * dt;
        p.velocity.y += p.acceleration.y * dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;

        const auto decay = p.driverParameter1;
        p.alpha = juce::jmax (0.0f, sparkBrightness (p.age, p.lifetime));
        p.outerFactor = sparkFade (p.age, p.lifetime, decay);

        const auto size = p.alpha * p.size;
        const auto jitter = (float) ((int) (random() % 5u) - 2);
        p.bounds = { p.position.x - size / 2.0f + jitter, p.position.y - size / 2.0f + jitter, size, size };

        p.age += dt;

        if (p.age >= p.lifetime)
        {
            p.position = s.emitters[(size_t) i];
            p.age = 0.0f;
            p.velocity = {};
            p.acceleration = {};
            p.size = s.sizeRange (random);
            p.lifetime = (float) ((double) random() / 4294967296.0 * 0.125);
            const auto red = (juce::uint8) (140u + random() % 24u);
            const auto green = (juce::uint8) (200u + random() % 14u);
            const auto blue = (juce::uint8) (200u + random() % 5u);
            p.colour = juce::Colour (red, green, blue);
            p.alpha = 0.0f;
            p.driverParameter1 = 0.4f;
        }
    }
}

void QF_OscVisualisation::paint (juce::Graphics& g)
{
    g.setColour (backgroundColour);
    g.fillPath (shapePath);

    g.reduceClipRegion (shapePath);
    if (visualOn)
    {
        g.setColour (traceColour);
        g.strokePath (tracePath, juce::PathStrokeType (strokeWidth / 2.0f));
    }

    g.setColour (traceColour);
    g.strokePath (shapePath, juce::PathStrokeType (2.0f * strokeWidth));
}
