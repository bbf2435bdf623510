#pragma once

// The strip at the bottom of the editor that shows the marked-up hint text of one registry value. It never
// takes a click.
class qf_hint_bar : public juce::Component,
                    public QfParamsManager::NonAutomatableParamListener
{
public:
    static constexpr float baseFontHeight = 14.0f;

    qf_hint_bar (QfParamsManager& registry, int watchedParamId);
    ~qf_hint_bar() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    // For a derived bar to place its own children after the text area.
    virtual void hintBarResized() {}

    // 14 times the UI scale of the nearest editor above, or 14 without one.
    float findFontHeight() const;

    QfFormattedText& getTextArea() { return textArea; }

protected:
    QfParamsManager& params;
    const int paramId;
    QfFormattedText textArea;
    juce::Colour backgroundColour { juce::Colours::black };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qf_hint_bar)
};
