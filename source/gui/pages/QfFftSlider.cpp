#include "QfFftSlider.h"

QfFftSlider::QfFftSlider (const juce::String& componentName)
    : QfSlider (componentName)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 20);
}

QfFftSlider::~QfFftSlider() = default;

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
    frames.detach();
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

    frames.attach (*this, [this] (int ticks) { advance (ticks); });
}

bool QfFftSlider::stepNeedle()
{
    const auto target = getTargetAngle();
    const auto step = (target - needleAngle) / 10.0f;

    if (std::abs (step) <= arrivalStep)
    {
        needleAngle = target;
        trailStep = 0.0f;
        frames.detach();
        return false;
    }

    trailStart = needleAngle;
    trailStep = step;
    needleAngle += step;
    return true;
}

void QfFftSlider::advance (int ticks)
{
    for (int i = 0; i < ticks; ++i)
        if (! stepNeedle())
            break;

    repaint();
}

void QfFftSlider::setFrameSource (std::unique_ptr<QfFrameSource> source)
{
    frames.setFrameSource (std::move (source));
}

void QfFftSlider::setClock (std::function<double()> millisecondClock)
{
    frames.setClock (std::move (millisecondClock));
}
