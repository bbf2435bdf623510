void QfVBlankFrameSource::attach (juce::Component& component, std::function<void()> onFrame)
{
    vblankAttachment = juce::VBlankAttachment (&component, std::move (onFrame));
    attached = true;
}

void QfVBlankFrameSource::detach()
{
    vblankAttachment = juce::VBlankAttachment();
    attached = false;
}

bool QfVBlankFrameSource::isAttached() const
{
    return attached;
}
