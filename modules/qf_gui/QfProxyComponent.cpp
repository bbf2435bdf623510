QfProxyComponent::QfProxyComponent (juce::Component& sourceToCopy) : source (&sourceToCopy)
{
    setWantsKeyboardFocus (false);
    setBounds (sourceToCopy.getBounds());
    setTransform (sourceToCopy.getTransform());
    setAlpha (sourceToCopy.getAlpha());
    setInterceptsMouseClicks (false, false);

    if (auto* sourceParent = sourceToCopy.getParentComponent())
    {
        parent = sourceParent;
        sourceParent->addAndMakeVisible (this);
    }
    else if (sourceToCopy.isOnDesktop())
    {
        if (auto* peer = sourceToCopy.getPeer())
            addToDesktop (peer->getStyleFlags() | juce::ComponentPeer::windowIgnoresKeyPresses);
    }

    // Without a known display (headless, or the display server refused) the snapshot is taken at 1x.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds());
    const auto displayScale = display != nullptr ? display->scale : 1.0;
    const auto scale = (float) displayScale * juce::Component::getApproximateScaleFactorForComponent (&sourceToCopy);
    image = sourceToCopy.createComponentSnapshot (sourceToCopy.getLocalBounds(), false, scale);

    if (sourceToCopy.isVisible())
    {
        setVisible (true);
        toBehind (&sourceToCopy);
        sourceToCopy.setVisible (false);
    }
}

QfProxyComponent::~QfProxyComponent()
{
    if (! isVisible())
        return;

    setVisible (false);

    if (auto* joined = parent.getComponent())
        joined->removeChildComponent (this);

    if (auto* original = source.getComponent())
        original->setVisible (true);
}

void QfProxyComponent::paint (juce::Graphics& g)
{
    g.setOpacity (1.0f);
    const auto sx = (float) getWidth() / (float) juce::jmax (1, image.getWidth());
    const auto sy = (float) getHeight() / (float) juce::jmax (1, image.getHeight());
    g.drawImageTransformed (image, juce::AffineTransform::scale (sx, sy), false);
}

std::unique_ptr<juce::AccessibilityHandler> QfProxyComponent::createAccessibilityHandler()
{
    return createIgnoredAccessibilityHandler (*this);
}
