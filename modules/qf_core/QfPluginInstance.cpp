QfPluginInstance::QfPluginInstance (QfParamsManager* registry, const BusesProperties& buses)
    : juce::AudioProcessor (buses),
      paramsManager (registry)
{
    // The framework's parameter index equals the automatable id.
    for (int id = 0; id < paramsManager->getNumAutomatableParams(); ++id)
        addParameter (paramsManager->getHostParameter (id));
}

QfPluginInstance::~QfPluginInstance()
{
    lockMessageThreadForTeardown();
    hostLink.stop();
    paramsManager.reset();
}

void QfPluginInstance::lockMessageThreadForTeardown()
{
    if (! teardownLock.has_value())
        teardownLock.emplace();
}

const juce::String QfPluginInstance::getName() const { return "QF Varnel 2"; }
void QfPluginInstance::prepareToPlay (double, int) {}
void QfPluginInstance::releaseResources() {}
void QfPluginInstance::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
double QfPluginInstance::getTailLengthSeconds() const { return 0.0; }
bool QfPluginInstance::acceptsMidi() const { return false; }
bool QfPluginInstance::producesMidi() const { return true; }
bool QfPluginInstance::isMidiEffect() const { return false; }
int QfPluginInstance::getNumPrograms() { return 1; }
int QfPluginInstance::getCurrentProgram() { return 0; }
void QfPluginInstance::setCurrentProgram (int) {}
// Hosts list the one program by name and reject an unnamed one.
const juce::String QfPluginInstance::getProgramName (int) { return "Default"; }
void QfPluginInstance::changeProgramName (int, const juce::String&) {}
void QfPluginInstance::getStateInformation (juce::MemoryBlock&) {}
void QfPluginInstance::getCurrentProgramStateInformation (juce::MemoryBlock&) {}
void QfPluginInstance::setStateInformation (const void*, int) {}
void QfPluginInstance::setCurrentProgramStateInformation (const void*, int) {}
void QfPluginInstance::reset() { hostLink.processingStopped(); }
