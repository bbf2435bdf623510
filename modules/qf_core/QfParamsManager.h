#pragma once

// The single store of every parameter value and the hub through which all parts exchange them.
// Message thread only: other threads hand values over through the cross-thread setters.
class QfParamsManager
{
public:
    class AutomatableParamListener
    {
    public:
        virtual ~AutomatableParamListener() = default;

        // The source-taking forms drop the listener's own writes; most listeners override the plain forms.
        virtual void paramValueChanged (AutomatableParamListener* source, int id, float value)
        {
            if (source != this)
                paramValueChanged (id, value);
        }

        virtual void paramValueChanged (int, float) {}

        virtual void paramGestureChanged (AutomatableParamListener* source, int id, bool starting)
        {
            if (source != this)
                paramGestureChanged (id, starting);
        }

        virtual void paramGestureChanged (int, bool) {}
    };

    class NonAutomatableParamListener
    {
    public:
        virtual ~NonAutomatableParamListener() = default;
        virtual void nonAutomatableParamValueChanged (int id, juce::var value) = 0;
    };

    enum ListenerInitState
    {
        initialCallback = 0,
        noInitialCallback = 1
    };

    struct AutomatableParameter
    {
        juce::AudioProcessorParameter* hostParameter = nullptr;
        std::vector<AutomatableParamListener*> listeners;
        int id = 0;
        float value = 0.0f;
        int gestureDepth = 0;
    };

    struct NonAutomatableParamData
    {
        juce::var value;
        std::vector<NonAutomatableParamListener*> listeners;
    };

    QfParamsManager() = default;
    virtual ~QfParamsManager();

    virtual void setParamValue (AutomatableParamListener* source, int id, float value);
    virtual void beginParamGesture (AutomatableParamListener* source, int id);
    virtual void endParamGesture (AutomatableParamListener* source, int id);
    virtual void setNonAutomatableParamValue (NonAutomatableParamListener* source, int id, juce::var value);

    void addHostParameter (juce::AudioProcessorParameter* parameter);
    void addNonAutomatableParam (const juce::var& initialValue);

    void addParamListener (AutomatableParamListener* listener, int id, ListenerInitState init);
    void removeParamListener (AutomatableParamListener* listener, int id);
    void addNonAutomatableParamListener (NonAutomatableParamListener* listener, int id, ListenerInitState init);
    void removeNonAutomatableParamListener (NonAutomatableParamListener* listener, int id);

    float getParamValue (int id) const;
    juce::var getNonAutomatableParamValue (int id) const;
    int getGestureDepth (int id) const;

    // Whether the listener is in the id's list (false for an id outside the table).
    bool isParamListener (const AutomatableParamListener* listener, int id) const;
    bool isNonAutomatableParamListener (const NonAutomatableParamListener* listener, int id) const;

    int getNumAutomatableParams() const { return (int) automatable.size(); }
    int getNumNonAutomatableParams() const { return (int) nonAutomatable.size(); }
    juce::AudioProcessorParameter* getHostParameter (int id) const;

    // Message thread: every host value still waiting in a host parameter enters the registry now, so that a
    // reader of the whole state (a save) sees what the host last set.
    void deliverPendingHostValues();

    // Whether registry writes are still reported to the host. Closed, under the message manager's lock, once a
    // host has begun to take the plug-in down: from then on its edit controller may be terminated while our
    // message thread runs, and nothing may reach it. Values still enter the registry and the host parameters.
    bool isHostLinkOpen() const noexcept { return hostLinkOpen.load(); }
    void setHostLinkOpen (bool shouldBeOpen) noexcept { hostLinkOpen.store (shouldBeOpen); }

protected:
    bool isAutomatableId (int id) const { return id >= 0 && id < getNumAutomatableParams(); }
    bool isNonAutomatableId (int id) const { return id >= 0 && id < getNumNonAutomatableParams(); }

private:
    std::vector<std::unique_ptr<AutomatableParameter>> automatable;
    std::vector<std::unique_ptr<NonAutomatableParamData>> nonAutomatable;
    std::atomic<bool> hostLinkOpen { true };

    JUCE_DECLARE_NON_COPYABLE (QfParamsManager)
};
