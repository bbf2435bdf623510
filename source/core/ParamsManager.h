#pragma once

#include "ParameterTools.h"

class Varnel2PluginInstance;

// The product's registry: the 40 host parameters and the 109 non-automatable parameters of the tables.
class Varnel2ParamsManager : public QfParamsManager
{
public:
    // Called before the instance's processor base exists: only the reference is kept during construction.
    explicit Varnel2ParamsManager (Varnel2PluginInstance& owner);
    ~Varnel2ParamsManager() override;

    void setNonAutomatableParamValue (NonAutomatableParamListener* source, int id, juce::var value) override;

    static juce::NormalisableRange<double> getRangeForId (int id);
    double getDefaultValueForId (int id) const;
    static juce::StringArray getChoicesForId (int id);
    static juce::var getInitValueForNonAutomatableParam (int id);

    // OUTPUT GAIN's text shows the unit's output offset (NA 9), which hosts may ask for from any thread.
    double getOutGainOffset() const noexcept { return outGainOffsetCopy.load(); }

protected:
    Varnel2PluginInstance& pluginInstance;

private:
    std::unique_ptr<QfDawParameter> createHostParameter (int id);
    void installOutputGainText (QfDawParameter& parameter);

    std::atomic<double> outGainOffsetCopy { 0.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Varnel2ParamsManager)
};
