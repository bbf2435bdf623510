#include "VN2_MeterRuller.h"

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
