#include "VN2_MeterRuller.h"

void VN2_MeterRuller::RullerTextComponent::paint (juce::Graphics& g)
{
    const float s = MeterImageCache::physicalScale (g);
    const MeterImageCache::Key key { (float) getWidth(), (float) getHeight(), s, (float) *scaleType, (float) translator.scaleType,
                                     translator.dimension, (float) textHeight, (float) textWidth };
    MeterImageCache::blit (g, labels.get (key, getWidth(), getHeight(), s, [this] (juce::Graphics& ig) { paintRuller (ig); }), s);
}

VN2_MeterRuller::~VN2_MeterRuller()
{
    // The labels leave whatever parent holds them before they go.
    if (textComponent != nullptr)
        if (auto* parent = textComponent->getParentComponent())
            parent->removeChildComponent (textComponent.get());
}

void VN2_MeterRuller::visibilityChanged()
{
    if (textComponent != nullptr)
        textComponent->setVisible (isVisible());
}

void VN2_MeterRuller::parentHierarchyChanged()
{
    if (textComponent == nullptr)
        return;

    if (auto* parent = getParentComponent())
    {
        parent->addChildComponent (textComponent.get());
        placeText();
        visibilityChanged();
    }
    else if (auto* oldParent = textComponent->getParentComponent())
    {
        // A ruler taken out of its parent takes its labels with it.
        oldParent->removeChildComponent (textComponent.get());
    }
}
