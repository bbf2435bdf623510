#include "VN2_MetersWindow.h"

VN2_MetersWindow::VN2_MetersWindow (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry)
    : juce::DocumentWindow (title, juce::Colour (backgroundArgb), juce::DocumentWindow::closeButton, true)
{
    setUsingNativeTitleBar (true);
    setMenuBar (nullptr);

    setConstrainer (&borderConstrainer);
    if (auto* peer = getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            borderConstrainer.border = *frame;
    borderConstrainer.setFixedAspectRatio ((double) aspectRatio);

    setResizable (true, true);
    setContentOwned (new VN2_MetersWindowComponent (instance, registry), false);
}

VN2_MetersWindow::~VN2_MetersWindow()
{
    closing = true;

    // The resizers point at the constrainer, a member that goes before the window's base.
    setConstrainer (nullptr);
    clearContentComponent();
}

void VN2_MetersWindow::closeButtonPressed()
{
    // Called from inside this window's own handlers: the deletion waits for them to return.
    juce::MessageManager::callAsync ([window = juce::Component::SafePointer<VN2_MetersWindow> (this)]
    {
        delete window.getComponent();
    });
}

bool VN2_MetersWindow::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey
        && ! key.getModifiers().isAnyModifierKeyDown())
    {
        closeButtonPressed();
        return true;
    }

    return juce::DocumentWindow::keyPressed (key);
}
