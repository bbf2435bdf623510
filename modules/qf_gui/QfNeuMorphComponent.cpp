// The five instances the editor's controls are built on, compiled once here.
template class QfNeuMorphComponent<juce::Component, NeuMorphVariant::outer>;
template class QfNeuMorphComponent<Qf_ComponentWithHint<juce::Component>, NeuMorphVariant::outer>;
template class QfNeuMorphComponent<Qf_ComponentWithHint<juce::Button>, NeuMorphVariant::both>;
template class QfNeuMorphComponent<Qf_ComponentWithHint<juce::Button>, NeuMorphVariant::inner>;
template class QfNeuMorphComponent<Qf_ComponentWithHint<juce::Button>, NeuMorphVariant::outer>;
