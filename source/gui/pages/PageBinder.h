#pragma once

#include <core/ParamsManager.h>
#include <gui/widgets/VN2_Slider_big.h>

// Ties a control page's sliders and buttons to the registry, one way for every page. The page is the source of
// every write it makes, so the registry never hands a page's own change back to it; a value that arrives from
// anywhere else (host, unit, recall, undo, another page) moves the control without notification and so writes
// nothing. Message thread only; the registry and the page outlive the binder's call-backs.
class PageBinder
{
public:
    // How a slider shows and reads its value.
    struct SliderRow
    {
        int paramId = -1;
        juce::NormalisableRange<double> range;
        double resetValue = 0.0;
        juce::String caption;
        juce::String suffix;
        // Bipolar decibels: "+1.5 dB", "-0.3 dB", "0.0 dB".
        bool signedValue = false;
        // The unit word of the common typed form; empty leaves the slider's own reading.
        juce::String typedUnit;
        // Page-specific forms, used instead of the two above when given.
        std::function<juce::String (double)> textFromValue;
        std::function<double (const juce::String&)> valueFromText;
    };

    PageBinder (Varnel2ParamsManager& registry, juce::Component& page, QfParamsManager::AutomatableParamListener& source,
                QfParamsManager::NonAutomatableParamListener& naSource);
    ~PageBinder();

    // Range and reset, caption, suffix, text forms, the drag gesture around each value, the hover hint, and the
    // slider added to the page (shown unless told otherwise).
    void bindSlider (VN2_Slider_big& slider, const SliderRow& row, bool visible = true);

    // A toggle bound to an automatable parameter: a click writes 1 or 0 in a gesture of its own, then runs
    // `afterClick`.
    void bindToggle (juce::Button& button, const juce::String& caption, int paramId, std::function<void()> afterClick = {},
                     bool visible = true);

    // A toggle bound to a non-automatable setting: a click writes the toggle state, no gesture.
    void bindSettingToggle (juce::Button& button, const juce::String& caption, int naId, std::function<void()> afterClick = {},
                            bool visible = true);

    // One complete edit: begin, set, end, with the page as source.
    void writeInGesture (int paramId, float value) const;
    void writeSetting (int naId, const juce::var& value) const;

    // The common typed form of a slider, reading its range and current value when called.
    static std::function<double (const juce::String&)> commonTypedForm (juce::Slider& slider, juce::String unit);

    // A value from the registry: moved without notification, its text refreshed.
    static void show (VN2_Slider_big& slider, double value);
    static void show (juce::Button& button, float value);

    // Joins the parameters; with the immediate call the registry hands the current values over at once.
    void listenTo (std::initializer_list<int> paramIds, QfParamsManager::ListenerInitState init = QfParamsManager::initialCallback);
    void listenToSettings (std::initializer_list<int> naIds,
                           QfParamsManager::ListenerInitState init = QfParamsManager::initialCallback);
    // Leaves every parameter joined; the destructor does it too.
    void stopListening();

    Varnel2ParamsManager& registry;

    // A button with a click of the page's own: caption, hover hint (hintValue into hintNaId), added to the page.
    void bindButton (juce::Button& button, const juce::String& caption, int hintNaId, int hintValue, bool visible,
                     std::function<void()> onClick);

private:
    juce::Component& page;
    QfParamsManager::AutomatableParamListener& source;
    QfParamsManager::NonAutomatableParamListener& naSource;
    std::vector<int> joined, joinedSettings;

    JUCE_DECLARE_NON_COPYABLE (PageBinder)
};
