/*
 * Builds the RTA page and keeps it in step with the registry's windowMeterShowRemote,
 * windowRtaAlwaysShowWidget, windowMeterSourceHd and isConnected values; each overlay change goes
 * through showOverlay, which sets the visible controls and the view's bounds. Layout in
 * resizedImpl uses 800-wide design units multiplied by the scale the base keeps, and each layout
 * puts the eye tab at its new rest bounds and rebuilds its two slide sequences on them. Mouse
 * moves from the page's parts are routed to mouseMove, which, while the eye is toggled on, starts
 * the slide in or out as the pointer crosses the inset edge area.
 */
#include "VN2_RtaMeter.h"

namespace
{
// Registered with an initial call-back in this order and removed in reverse by the destructor.
constexpr int pageIds[] = { ParamData::windowRtaAlwaysShowWidget, ParamData::windowMeterShowRemote,
                            ParamData::windowMeterSourceHd, ParamData::isConnected };
} // namespace

VN2_RtaMeter::RTA_SettingsPanel::RTA_SettingsPanel (VN2_RtaMeter& page)
    : VN2_SettingsPanel (page.registry, page.scale, "RTA",
                         { { "Return rate [dB/s]", ParamData::windowRtaReturnRate, { "48", "24", "12" } },
                           { "Use standard colors", ParamData::windowRtaUseStandardColours },
                           { "Show peaks", ParamData::windowRtaShowPeaks, { "ok" }, 1.5f },
                           { "Peak hold time", ParamData::windowRtaPeakHoldTime, { "short", "long", "inf" }, 1.75f },
                           { "Always show widget", ParamData::windowRtaAlwaysShowWidget } })
{
}

VN2_RtaMeter::VN2_RtaMeter (Varnel2PluginInstance& instance, Varnel2ParamsManager& r)
    : VN2_MeterWithWidgetComponent (r, instance.rmsProcessor),
      analyserView (r, instance.rtaFftProcessor),
      composer (std::make_unique<QfAnimatorComposer>())
{
    setName ("RTA window");
    addAndMakeVisible (analyserView);
    // The view takes clicks itself but its children do not.
    analyserView.setInterceptsMouseClicks (true, false);

    settingsButton.onClick = [this] { settingsPanel.open(); };

    eyeTab.setComponentID ("eyeButton");
    eyeTab.onClick = [this]
    {
        // The new overlay state is the inverse of the eye's toggle; it is laid out at once from it
        // and the stored always flag.
        const auto remote = ! eyeTab.eye.getToggleState();
        registry.setNonAutomatableParamValue (this, ParamData::windowMeterShowRemote, remote);
        const auto always = (bool) registry.getNonAutomatableParamValue (ParamData::windowRtaAlwaysShowWidget);
        showOverlay (remote, always);
    };
    addAndMakeVisible (eyeTab);

    // Written without a source: the side widget shares this listener and chooses its inputs on the change.
    sources.onChoose = [this] (int chosen, bool showPair)
    {
        // Choosing the current source again in pair mode changes nothing.
        if (showPair && chosen == source)
            return;
        source = chosen;
        // Written with no source, then applied here at once.
        registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterSourceHd, chosen);
        updateMeterSource();
    };
    // Added hidden; showOverlay makes them visible with the overlay.
    for (auto* b : sources.all())
        addChildComponent (b);
    addChildComponent (settingsButton);

    addChildComponent (settingsPanel);
    // The panel is kept over the page's other parts, and the page over the content's other
    // children.
    settingsPanel.setAlwaysOnTop (true);
    setAlwaysOnTop (true);

    // Every move over the page reaches the tab's slide, whichever part is under the pointer.
    for (juce::Component* c : { (juce::Component*) &analyserView, (juce::Component*) &settingsButton,
                                (juce::Component*) &inSlider, (juce::Component*) &outSlider, (juce::Component*) &modeButton,
                                (juce::Component*) &rmsLevelButton, (juce::Component*) &crestFactorButton,
                                (juce::Component*) &ioGainButton })
        c->addMouseListener (this, false);
    // The tab's own children report their moves too.
    eyeTab.addMouseListener (this, true);
    for (auto* b : sources.all())
        b->addMouseListener (this, false);

    // Built on the still-empty rest bounds; each layout rebuilds them on the real ones.
    buildSequences();

    for (auto id : pageIds)
        registry.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);
}

VN2_RtaMeter::~VN2_RtaMeter()
{
    // Removes the registrations in the reverse order of the constructor.
    for (auto it = std::rbegin (pageIds); it != std::rend (pageIds); ++it)
        registry.removeNonAutomatableParamListener (this, *it);

    // The animations end before the tab and the proxy's parent go.
    composer.reset();
}

void VN2_RtaMeter::setAnimationTime (QfVBlankComponentAnimator::FrameSourceFactory frames,
                                     QfVBlankComponentAnimator::Clock now)
{
    // The old composer's animations end before the new one takes over; the tab is put at rest and
    // the sequences are made again on the new frames and clock.
    composer.reset();
    composer = std::make_unique<QfAnimatorComposer> (std::move (frames), std::move (now));
    putEyeAtRest();
    buildSequences();
}

//==============================================================================
void VN2_RtaMeter::updateMeterSource()
{
    sources.show (source);
}

juce::Rectangle<int> VN2_RtaMeter::viewBoundsFor (bool remote, bool always)
{
    // In design units; for example, with neither flag set the view fills 770 by 450 from (15, 15),
    // which is 924 by 540 from (18, 18) at scale 1.2.
    if (remote)
        return { 15, 95, 770, 290 };
    return always ? juce::Rectangle<int> { 15, 95, 770, 370 } : juce::Rectangle<int> { 15, 15, 770, 450 };
}

void VN2_RtaMeter::showOverlay (bool remote, bool always)
{
    // The source buttons and the gear come only with the overlay; the widget also stays when
    // always is set.
    sources.setVisible (remote);
    settingsButton.setVisible (remote);
    showWidget (remote || always);
    analyserView.setBounds (viewBoundsFor (remote, always));
}

void VN2_RtaMeter::nonAutomatableParamValueChangedImpl (int id, juce::var value)
{
    switch (id)
    {
        case ParamData::windowMeterSourceHd:
            // Taken from the registry without writing back.
            source = (int) value;
            updateMeterSource();
            break;

        case ParamData::isConnected: sources.followConnection (registry, (bool) value); break;

        case ParamData::windowMeterShowRemote:
        case ParamData::windowRtaAlwaysShowWidget:
        {
            // Either flag changes the layout, so both are read afresh.
            const auto remote = (bool) registry.getNonAutomatableParamValue (ParamData::windowMeterShowRemote);
            const auto always = (bool) registry.getNonAutomatableParamValue (ParamData::windowRtaAlwaysShowWidget);
            showOverlay (remote, always);
            // The eye is toggled on while the overlay is hidden; the tab returns to rest visible,
            // ending any slide.
            eyeTab.eye.setToggleState (! remote, juce::dontSendNotification);
            putEyeAtRest();
            break;
        }

        default: break;
    }
}

//==============================================================================
void VN2_RtaMeter::buildSequences()
{
    const auto rest = eyeRest;
    // Moved left by its own width, the tab is wholly outside the page; at x 0 its left edge meets
    // the page's.
    const auto outside = rest.withX (-rest.getWidth());
    const auto atEdge = rest.withX (0);
    using Sequence = QfVBlankComponentAnimator::AnimationSequence;

    // Sliding in goes to the edge in 100 and then to rest in 30, in the animator's time units;
    // sliding out reverses it.
    composer->addAnimationSequence (Sequence ({ { &eyeTab, atEdge, 1.0f, 100, true, 0.0, 0.0 },
                                                { &eyeTab, rest, 1.0f, 30, true, 0.0, 0.0 } },
                                              "ShowEyeButton"),
                                    showEyeSequence);
    composer->addAnimationSequence (Sequence ({ { &eyeTab, atEdge, 1.0f, 30, true, 0.0, 0.0 },
                                                { &eyeTab, outside, 1.0f, 100, true, 0.0, 0.0 } },
                                              "CloseHiddenButton"),
                                    closeHiddenSequence);
    // The start call-backs keep eyeShown in step with the slide under way.
    composer->setOnStartSequenceCallback (showEyeSequence, [this] { eyeShown = true; });
    composer->setOnStartSequenceCallback (closeHiddenSequence, [this] { eyeShown = false; });
}

void VN2_RtaMeter::putEyeAtRest()
{
    // A slide under way would put the tab back where it was heading when it ends.
    composer->getAnimator().cancelAnimation (&eyeTab);
    eyeTab.setBounds (eyeRest);
    eyeTab.setVisible (true);
}

void VN2_RtaMeter::startSequence (int id, bool shownFlag)
{
    // Set at once as well: moves that come before the start is reported must not start the slide again.
    eyeShown = shownFlag;
    composer->startAnimationSequence (id);
}

void VN2_RtaMeter::mouseMove (const juce::MouseEvent& e)
{
    // Only while the overlay is hidden does the tab slide.
    if (! eyeTab.eye.getToggleState())
        return;

    // Converted to page coordinates, since moves come from many children.
    const auto inside = edgeArea.contains (e.getEventRelativeTo (this).getPosition());
    if (inside && ! eyeShown)
        startSequence (showEyeSequence, true);
    else if (! inside && eyeShown)
        startSequence (closeHiddenSequence, false);
}

void VN2_RtaMeter::resizedImpl()
{
    // The base has just read NA 58 into the scale.
    const auto s = scale;
    // Each term is rounded on its own; at scale 1.2, r (15) is 18, r (402) 482, r (10) 12, r (17)
    // 20, r (60) 72 and r (80) 96.
    const auto r = [s] (float k) { return juce::roundToInt (k * s); };
    const auto W = getWidth(), H = getHeight();
    const auto remote = (bool) registry.getNonAutomatableParamValue (ParamData::windowMeterShowRemote);
    const auto always = (bool) registry.getNonAutomatableParamValue (ParamData::windowRtaAlwaysShowWidget);

    // Hidden controls are placed too, so they come back where they belong at any size.
    settingsPanel.placeWithGear (settingsButton, s);

    // At scale 1.2 this gives (-18, 470, 122, 96): 18 pixels of the tab lie beyond the left edge.
    eyeRest = { -r (15.0f), r (402.0f) - r (10.0f), r (10.0f) + r (15.0f) + r (17.0f) + r (60.0f), r (80.0f) };
    putEyeAtRest();
    buildSequences();

    sources.place (s);
    analyserView.setBounds (viewBoundsFor (remote, always));
    // The bounds are in design units and the transform scales them to the page.
    analyserView.setTransform (juce::AffineTransform::scale (s));

    // At scale 1.2 on a 960 by 576 page this is (24, 24, 912, 528).
    edgeArea = { r (20.0f), r (20.0f), W - 2 * r (20.0f), H - 2 * r (20.0f) };
}
