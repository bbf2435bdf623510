#include "QfFftSlider.h"

QfFftSlider::QfFftSlider (const juce::String& componentName)
    : QfSlider (componentName),
      frameSource (std::make_unique<QfVBlankFrameSource>())
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 20);
}

QfFftSlider::~QfFftSlider()
{
    frameSource->detach();
}

float QfFftSlider::getTargetAngle()
{
    const auto rotary = getRotaryParameters();
    return rotary.startAngleRadians
         + (float) valueToProportionOfLength (getValue()) * (rotary.endAngleRadians - rotary.startAngleRadians);
}

void QfFftSlider::mouseDown (const juce::MouseEvent& event)
{
    QfSlider::mouseDown (event);
    needleAngle = getTargetAngle();
    needleAngleUninitialised = false;
    trailStep = 0.0f;
    frameSource->detach();
    repaint();
}

void QfFftSlider::valueChanged()
{
    followValue();
}

void QfFftSlider::followValue()
{
    const auto target = getTargetAngle();

    if (needleAngleUninitialised)
    {
        needleAngleUninitialised = false;
        needleAngle = target;
        return;
    }

    if (std::abs (target - needleAngle) / 10.0f <= arrivalStep)
    {
        needleAngle = target;
        trailStep = 0.0f;
        return;
    }

    if (! frameSource->isAttached())
    {
        ticks.restart();
        frameSource->attach (*this, [this] { frame(); });
    }
}

bool QfFftSlider::stepNeedle()
{
    const auto target = getTargetAngle();
    const auto step = (target - needleAngle) / 10.0f;

    if (std::abs (step) <= arrivalStep)
    {
        needleAngle = target;
        trailStep = 0.0f;
        frameSource->detach();
        return false;
    }

    trailStart = needleAngle;
    trailStep = step;
    needleAngle += step;
    return true;
}

void QfFftSlider::frame()
{
    const int due = ticks.ticksForFrame();

    if (due <= 0)
        return;

    for (int i = 0; i < due; ++i)
        if (! stepNeedle())
            break;

    repaint();
}

void QfFftSlider::setFrameSource (std::unique_ptr<QfFrameSource> source)
{
    jassert (source != nullptr);
    const bool wasAttached = frameSource->isAttached();
    frameSource->detach();
    frameSource = std::move (source);

    if (wasAttached)
    {
        ticks.restart();
        frameSource->attach (*this, [this] { frame(); });
    }
}

void QfFftSlider::setClock (std::function<double()> millisecondClock)
{
    ticks.setClock (std::move (millisecondClock));
}
