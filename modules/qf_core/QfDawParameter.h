#pragma once

// A continuous host parameter standing for one automatable registry record. It is the record's first
// listener: registry writes reach the host, host writes reach the registry on the message thread when the
// instance's drain (or a reader of the whole state) delivers them.
class QfDawParameter : public juce::AudioProcessorParameter,
                       public QfParamsManager::AutomatableParamListener
{
public:
    QfDawParameter (QfParamsManager& registry,
                    int id,
                    const juce::String& name,
                    juce::NormalisableRange<double> range,
                    float plainDefault,
                    const juce::String& label,
                    juce::AudioProcessorParameter::Category category);
    ~QfDawParameter() override;

    // Replaces the numeric text form when set. May be called from any thread.
    std::function<juce::String (float normalised)> valueToText;
    // The inverse of valueToText, for a text form that is not the plain value.
    std::function<float (const juce::String& text)> textToValue;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    Category getCategory() const override;

    using QfParamsManager::AutomatableParamListener::paramGestureChanged;
    using QfParamsManager::AutomatableParamListener::paramValueChanged;
    void paramValueChanged (int id, float plainValue) override;
    void paramGestureChanged (int id, bool starting) override;

    int getParamId() const noexcept { return id; }
    const juce::NormalisableRange<double>& getRange() const noexcept { return range; }
    // The registry's view of the current value: the range applied to the normalised value.
    float getPlainValue() const;

    // Message thread: a value the host set that has not reached the registry yet goes there now.
    void deliverPendingValue();
    bool isValuePending() const noexcept { return hostValuePending.load(); }

    // Message thread, as the host link opens: what the host missed while it was closed (a value, the end of a
    // gesture it saw begin) reaches it now, the value inside a gesture.
    void hostLinkOpened();
    // Message thread, as the host link closes: a gesture the host saw begin ends while it can still hear it.
    void hostLinkClosing();

    // Reads the plain number at the start of a typed text, the way a host's text entry is parsed.
    static double parsePlainText (const juce::String& text, const juce::String& label);

protected:
    // Host values become registry values here; discrete parameters round to the nearest step.
    virtual float plainFromHost (float normalised) const;

    QfParamsManager& registry;
    const int id;
    const juce::NormalisableRange<double> range;

private:
    // Makes one call into the host while the link is open; false when it was closed.
    template <typename Call>
    bool notifyHost (Call&& call);
    // Tells the host a value of the registry's.
    bool sendToHost (float normalised);

    std::atomic<float> value;
    std::atomic<bool> hostValuePending { false };
    // What the host heard: a gesture begun and not yet ended, and whether a value changed while it could not hear.
    std::atomic<bool> hostGestureOpen { false }, hostStale { false };
    // The value being sent to the host, and the thread sending it: the framework's controller hands a value it is
    // told back to the parameter when the parameter holds another, and that echo is no host edit.
    std::atomic<juce::Thread::ThreadID> sendingThread { nullptr };
    std::atomic<float> sendingValue { 0.0f };
    const float defaultValue;
    const juce::String name, label;
    const Category category;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfDawParameter)
};
