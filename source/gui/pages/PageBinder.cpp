#include "PageBinder.h"

#include "PageForms.h"

PageBinder::PageBinder (Varnel2ParamsManager& registryToUse, juce::Component& pageComponent,
                        QfParamsManager::AutomatableParamListener& sourceListener,
                        QfParamsManager::NonAutomatableParamListener& settingsListener)
    : registry (registryToUse), page (pageComponent), source (sourceListener), naSource (settingsListener)
{
}

PageBinder::~PageBinder()
{
    stopListening();
}

void PageBinder::bindSlider (VN2_Slider_big& slider, const SliderRow& row, bool visible)
{
    slider.setQfNormalisableRange (row.range, row.resetValue);
    slider.setName (row.caption);
    if (row.suffix.isNotEmpty())
        slider.setTextValueSuffix (row.suffix);

    if (row.textFromValue)
        slider.textFromValueFunction = row.textFromValue;
    else if (row.signedValue)
        slider.textFromValueFunction = [&slider] (double value)
        { return PageForms::signedText (value, slider.getNumDecimalPlacesToDisplay()); };

    if (row.valueFromText)
        slider.valueFromTextFunction = row.valueFromText;
    else if (row.typedUnit.isNotEmpty())
        slider.valueFromTextFunction = commonTypedForm (slider, row.typedUnit);

    const auto id = row.paramId;
    slider.onDragStart = [this, id] { registry.beginParamGesture (&source, id); };
    slider.onValueChange = [this, id, &slider] { registry.setParamValue (&source, id, (float) slider.getValue()); };
    slider.onDragEnd = [this, id] { registry.endParamGesture (&source, id); };
    slider.setHintParamId (registry, ParamData::automatableParamId, id);

    page.addChildComponent (slider);
    slider.setVisible (visible);
}

void PageBinder::bindToggle (juce::Button& button, const juce::String& caption, int paramId, std::function<void()> afterClick,
                             bool visible)
{
    bindButton (button, caption, ParamData::automatableParamId, paramId, visible,
                [this, &button, paramId, after = std::move (afterClick)]
                {
                    writeInGesture (paramId, button.getToggleState() ? 1.0f : 0.0f);
                    if (after)
                        after();
                });
}

void PageBinder::bindSettingToggle (juce::Button& button, const juce::String& caption, int naId, std::function<void()> afterClick,
                                    bool visible)
{
    bindButton (button, caption, ParamData::nonAutomatableParamId, naId, visible,
                [this, &button, naId, after = std::move (afterClick)]
                {
                    writeSetting (naId, button.getToggleState());
                    if (after)
                        after();
                });
}

void PageBinder::bindButton (juce::Button& button, const juce::String& caption, int hintNaId, int hintValue, bool visible,
                             std::function<void()> onClick)
{
    button.setName (caption);
    button.onClick = std::move (onClick);

    if (auto* hinted = dynamic_cast<Qf_ComponentWithHint<juce::Button>*> (&button))
        hinted->setHintParamId (registry, hintNaId, hintValue);

    page.addChildComponent (button);
    button.setVisible (visible);
}

void PageBinder::writeInGesture (int paramId, float value) const
{
    registry.beginParamGesture (&source, paramId);
    registry.setParamValue (&source, paramId, value);
    registry.endParamGesture (&source, paramId);
}

void PageBinder::writeSetting (int naId, const juce::var& value) const
{
    registry.setNonAutomatableParamValue (&naSource, naId, value);
}

std::function<double (const juce::String&)> PageBinder::commonTypedForm (juce::Slider& slider, juce::String unit)
{
    return [&slider, unit] (const juce::String& text)
    {
        const juce::NormalisableRange<double> range (slider.getMinimum(), slider.getMaximum(), slider.getInterval());
        return PageForms::valueFromText (text, unit, range, slider.getValue());
    };
}

void PageBinder::show (VN2_Slider_big& slider, double value)
{
    slider.setValue (value, juce::dontSendNotification);
    slider.updateValueText();
}

void PageBinder::show (juce::Button& button, float value)
{
    button.setToggleState (value > 0.5f, juce::dontSendNotification);
}

void PageBinder::listenTo (std::initializer_list<int> paramIds, QfParamsManager::ListenerInitState init)
{
    for (auto id : paramIds)
    {
        if (std::find (joined.begin(), joined.end(), id) == joined.end())
            joined.push_back (id);
        registry.addParamListener (&source, id, init);
    }
}

void PageBinder::listenToSettings (std::initializer_list<int> naIds, QfParamsManager::ListenerInitState init)
{
    for (auto id : naIds)
    {
        if (std::find (joinedSettings.begin(), joinedSettings.end(), id) == joinedSettings.end())
            joinedSettings.push_back (id);
        registry.addNonAutomatableParamListener (&naSource, id, init);
    }
}

void PageBinder::stopListening()
{
    for (auto id : joined)
        registry.removeParamListener (&source, id);
    for (auto id : joinedSettings)
        registry.removeNonAutomatableParamListener (&naSource, id);
    joined.clear();
    joinedSettings.clear();
}
