#include "SpectrumViewStartup.h"

SpectrumViewStartup::SpectrumViewStartup (QfParamsManager& registryToUse, juce::Component& viewToDrive,
                                          QfFftChartBuilder& builderToReset, std::function<void()> tick)
    : registry (registryToUse),
      view (viewToDrive),
      builder (builderToReset),
      onTick (std::move (tick))
{
}

SpectrumViewStartup::~SpectrumViewStartup()
{
    stopTimer();
    frames.detach();

    if (listening)
        registry.removeNonAutomatableParamListener (this, ParamData::processorReadyToPlay);
}

void SpectrumViewStartup::begin()
{
    if (! listening)
    {
        registry.addNonAutomatableParamListener (this, ParamData::processorReadyToPlay, QfParamsManager::noInitialCallback);
        listening = true;
    }

    if (processorReady())
        startTimer (pollIntervalMs);
}

bool SpectrumViewStartup::processorReady() const
{
    return (bool) registry.getNonAutomatableParamValue (ParamData::processorReadyToPlay);
}

void SpectrumViewStartup::setWanted (bool shouldRun)
{
    wanted = shouldRun;

    if (! shouldRun)
    {
        updateVBlankAttachment (false);
        return;
    }

    if (processorReady())
        updateVBlankAttachment (true);
    else
        startTimer (pollIntervalMs);
}

void SpectrumViewStartup::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id != ParamData::processorReadyToPlay)
        return;

    // A rise starts the wait even while the view is switched off: otherwise switching it on later would run
    // the frames with the curve hidden until the processor next restarts.
    if ((bool) value)
    {
        startTimer (pollIntervalMs);
        return;
    }

    spectrumVisible.store (false);
    updateVBlankAttachment (false);
    builder.resetFftChart (false);
    view.repaint();
}

void SpectrumViewStartup::timerCallback()
{
    if (! processorReady())
        return;

    stopTimer();
    spectrumVisible.store (true);
    updateVBlankAttachment (wanted);
}

void SpectrumViewStartup::updateVBlankAttachment (bool on)
{
    if (onAttachmentRequest)
        onAttachmentRequest (on);

    if (on && ! frames.isAttached())
    {
        builder.resetFftChart (true);
        frames.attach (view, [this] (int ticks)
        {
            for (int i = 0; i < ticks; ++i)
                onTick();

            view.repaint();
        });
    }
    else if (! on && frames.isAttached())
    {
        frames.detach();
    }

    view.setOpaque (true);
}

SpectrumViewStartup::State SpectrumViewStartup::getState() const
{
    if (frames.isAttached())
        return State::running;

    return isTimerRunning() ? State::waiting : State::idle;
}

void SpectrumViewStartup::setFrameSource (std::unique_ptr<QfFrameSource> source)
{
    frames.setFrameSource (std::move (source));
}

void SpectrumViewStartup::setClock (std::function<double()> millisecondClock)
{
    frames.setClock (std::move (millisecondClock));
}
