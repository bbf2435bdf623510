QfTickedFrames::QfTickedFrames() : source (std::make_unique<QfVBlankFrameSource>()) {}

QfTickedFrames::~QfTickedFrames()
{
    source->detach();
}

void QfTickedFrames::attach (juce::Component& component, std::function<void (int)> onTicks)
{
    handler = std::move (onTicks);

    if (source->isAttached() && attachedTo == &component)
        return;

    attachedTo = &component;
    ticks.restart();
    source->attach (component, [this] { frame(); });
}

void QfTickedFrames::detach()
{
    source->detach();
    attachedTo = nullptr;
}

void QfTickedFrames::frame()
{
    const int due = ticks.ticksForFrame();

    if (due > 0 && handler)
        handler (due);
}

void QfTickedFrames::setFrameSource (std::unique_ptr<QfFrameSource> newSource)
{
    jassert (newSource != nullptr);
    const bool wasAttached = source->isAttached() && attachedTo != nullptr;
    source->detach();
    source = std::move (newSource);

    if (wasAttached)
    {
        ticks.restart();
        source->attach (*attachedTo, [this] { frame(); });
    }
}

void QfTickedFrames::setClock (std::function<double()> millisecondClock)
{
    ticks.setClock (std::move (millisecondClock));
}
