// The plain-component instance is built once here; the others are built with their hinted bases.
template class QfNeuMorphComponent<juce::Component, NeuMorphVariant::outer>;
