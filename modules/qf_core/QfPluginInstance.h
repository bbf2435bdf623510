#pragma once

// The kit's audio processor base: owns the registry and shows its host parameters to the framework.
class QfPluginInstance : public juce::AudioProcessor
{
public:
    // Takes ownership of the registry, which must be complete before this base is built.
    QfPluginInstance (QfParamsManager* registry, const BusesProperties& buses);
    ~QfPluginInstance() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;
    // The host stopped processing (the framework's VST3 client calls this then): the host link closes.
    void reset() override;

protected:
    // Under the framework's VST3 client on Linux the host may build and destroy the instance from its own
    // thread while a private message thread runs; the registry belongs to the message thread, so teardown
    // holds the message manager's lock from the derived destructor until this base has deleted the registry.
    void lockMessageThreadForTeardown();

    std::optional<juce::MessageManagerLock> teardownLock;
    std::unique_ptr<QfParamsManager> paramsManager;

public:
    // When registry writes reach the host. The derived instance reports its activation and processing to it.
    QfHostLink hostLink { *paramsManager, [this] { settleBeforeHostLinkChanges(); } };

protected:
    // Message thread, before the host link opens or closes: what the audio left, delivered while the link is as
    // it was.
    virtual void settleBeforeHostLinkChanges() {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfPluginInstance)
};
