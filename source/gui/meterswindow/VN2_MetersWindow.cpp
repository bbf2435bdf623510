#include "VN2_MetersWindow.h"

#include <gui/look/Palettes.h>

VN2_MetersWindow::VN2_MetersWindow (Varnel2PluginInstance& owner, Varnel2ParamsManager& params, juce::Rectangle<int> bounds)
    : juce::DocumentWindow (title, juce::Colour (backgroundArgb), juce::DocumentWindow::closeButton, false),
      instance (owner),
      registry (params)
{
    // On Linux the framework changes a desktop window's title bar, resizability or always-on-top state by
    // building its native window again, and shows each new one at once, hidden or not: a host that looks for the
    // window can catch one on its way out. Everything is set first, so the one native window is built once,
    // hidden, and appears only when the instance shows it.
    setAlwaysOnTop (true);
    setUsingNativeTitleBar (true);
    setMenuBar (nullptr);
    setConstrainer (&borderConstrainer);
    setResizable (true, true);
    addToDesktop();

    // Setting the constrainer on the desktop would build the window again; its peer is given it by hand.
    if (auto* peer = getPeer())
    {
        peer->setConstrainer (&borderConstrainer);
        if (const auto frame = peer->getFrameSizeIfPresent())
            borderConstrainer.border = *frame;
    }
    borderConstrainer.setFixedAspectRatio ((double) aspectRatio);

    setBounds (bounds);
    setContentOwned (new VN2_MetersWindowComponent (instance, registry), false);
    setWantsKeyboardFocus (false);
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
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        closeButtonPressed();
        return true;
    }

    // Space belongs to the host's transport: the editor, and through it the host, gets the key.
    if (key.getKeyCode() == juce::KeyPress::spaceKey)
    {
        juce::AudioProcessorEditor* editor = nullptr;
        {
            const juce::ScopedLock lock (instance.getCallbackLock());
            editor = instance.getActiveEditor();
        }
        if (editor != nullptr)
            editor->grabKeyboardFocus();
    }

    return false;
}

void VN2_MetersWindow::paint (juce::Graphics& g)
{
    g.fillAll (VN2d::Colours::background);
}

void VN2_MetersWindow::moved()
{
    juce::DocumentWindow::moved();

    const auto place = getScreenPosition();
    VN2_MetersWindowComponent::writeIfChanged (registry, ParamData::windowMeterScreenPositionX, place.x);
    VN2_MetersWindowComponent::writeIfChanged (registry, ParamData::windowMeterScreenPositionY, place.y);
}

void VN2_MetersWindow::resized()
{
    juce::DocumentWindow::resized();

    if (! closing && correctedHeight() != getHeight())
        correctAspectLater();
}

int VN2_MetersWindow::correctedHeight() const
{
    const auto* content = getContentComponent();
    if (content == nullptr || content->getWidth() < 1)
        return getHeight();

    const auto w = content->getWidth(), h = content->getHeight();
    const auto wanted = juce::roundToInt ((float) w / aspectRatio);
    if (std::abs (h - wanted) <= 1)
        return getHeight();

    const auto limited = juce::jlimit (borderConstrainer.getMinimumHeight(), juce::jmax (borderConstrainer.getMinimumHeight(),
                                                                                          borderConstrainer.getMaximumHeight()),
                                       wanted);
    return getHeight() + (limited - h);
}

void VN2_MetersWindow::correctAspectLater()
{
    if (correctionPosted)
        return;

    correctionPosted = true;
    juce::MessageManager::callAsync ([window = juce::Component::SafePointer<VN2_MetersWindow> (this)]
    {
        if (window == nullptr || window->closing)
            return;

        window->correctionPosted = false;
        const auto height = window->correctedHeight();
        if (height != window->getHeight())
            window->setSize (window->getWidth(), height);
    });
}
