#include "PluginInstance.h"

Varnel2PluginInstance::Varnel2PluginInstance()
    : QfPluginInstance (new Varnel2ParamsManager (*this), BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      varnelParamsManager (static_cast<Varnel2ParamsManager&> (*paramsManager))
{
    // First listener, so the editor and its menu bar, added later, are offered each command before it.
    addCommandListener (&varnelParamsManager);
}

Varnel2PluginInstance::~Varnel2PluginInstance()
{
    lockMessageThreadForTeardown();
    removeCommandListener (&varnelParamsManager);
}

void Varnel2PluginInstance::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    // Audio passes through in place; the measurement feed and the channel audition hook in here.
}

bool Varnel2PluginInstance::hasEditor() const
{
    // The editor arrives with the editor shell; until then the host shows its generic controls.
    return false;
}

juce::AudioProcessorEditor* Varnel2PluginInstance::createEditor()
{
    return nullptr;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The host may build the instance on its own thread while the framework runs a private message thread.
    const juce::MessageManagerLock lock;
    return new Varnel2PluginInstance();
}
