#pragma once

#include <qf_gui/include_qf_gui.h>

// The large slider of the control pages: a title band with the slider's name, a chamfered frame holding the
// editable value text over a soft glow, and a row of segments lit from the left with the value. Frame, housing
// and glow are rendered once per settled size into an image at twice the size; a paint fills the lit segments
// and the title. While a resize goes on it shows a stretched snapshot and renders 100 ms after the last change.
// A vertical drag (upwards increases) moves the value relative to the press; the owner writes the registry.
class VN2_Slider_big : public QfSlider, public juce::Timer
{
public:
    // The value text; a double-click opens an editor whose committed text sets the value in one gesture.
    class ValueTextLabel : public juce::Label
    {
    public:
        ValueTextLabel (VN2_Slider_big& owningSlider, std::function<double (const juce::String&)> textParser);

        juce::TextEditor* createEditorComponent() override;

        VN2_Slider_big& owner;
        std::function<double (const juce::String&)> parser;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueTextLabel)
    };

    explicit VN2_Slider_big (const juce::String& componentName);
    ~VN2_Slider_big() override;

    // Writes the present value into the text in the slider's own format.
    virtual void updateValueText();
    virtual void setValuBoxBounds();
    virtual void setTextBoxVisible (bool shouldBeVisible);

    // Renders the frame, housing and glow image and the title outline from the present size.
    void prepareSliderImage();

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // Segments lit for the present value: 0 at the range start, all of them at its end.
    int getNumLitSegments() const;

    juce::Rectangle<int> valueBoxArea;
    float uiScale = 1.0f;
    float lineThickness = 1.0f;
    bool hasTitle = false;
    juce::Image resizeSnapshot;
    juce::Image sliderImage;
    std::vector<juce::Path> segmentPaths;
    ValueTextLabel valueLabel;
    juce::Path titlePath;

    // How many renders and resize snapshots were made: a resize burst must cost one of each.
    int renderCount = 0;
    int snapshotCount = 0;

protected:
    // The text colour of a value label for the present enablement.
    void colourText (juce::Label& label) const;
    void setUpLabel (ValueTextLabel& label);

private:
    void buildSegments();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_Slider_big)
};
