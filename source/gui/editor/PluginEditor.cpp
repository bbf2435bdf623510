/*
 * Builds the plug-in window from a fixed set of child components and keeps it in step with the
 * params registry. The constructor wires the section buttons, the snapshot keys and hover
 * tracking, then listens to the snapshot param and to several non-automatable values; their
 * callbacks choose the visible page, show or hide the optional bands and resize the window. Sizing
 * runs one way: setEditorSize asks for a size from the stored scale and the bands shown, and
 * resized derives the scale from the real width, publishes it and places every child through
 * EditorFrameLayout. The destructor removes every listener the constructor added.
 */
#include "PluginEditor.h"
#include <core/CommandIds.h>
#include <core/RaisedFlag.h>
#include <gui/look/Palettes.h>

using namespace ParamData;

namespace
{
constexpr int sectionRadioGroup = 1;
// Highest snapshot key index; snapshotIndexFor clamps any value into 0 to this.
constexpr int lastSnapshotIndex = QfSnapshots::numSnapshots - 1;
} // namespace

Varnel2AudioProcessorEditor::Varnel2AudioProcessorEditor (Varnel2PluginInstance& owner, Varnel2ParamsManager& params)
    : QfPluginEditor (owner),
      instance (owner),
      registry (params),
      analyserView (params, owner.analyserFftProcessor),
      menuBar (*this, owner, params),
      metersStrip (params),
      masterStrip (params),
      colourButton (params),
      limiterButton (params, juce::String()),
      clipperButton (params),
      colourPage (params, owner),
      limiterPage (params, owner),
      clipperPage (owner.oscProcessor, params),
      hintBar (params),
      resizeCorner (this, getConstrainer(), params)
{
    // Added in the order of EditorParam, so each index matches its enumerator; the defaults are
    // the values at scale 1 (radius 10 x 1, outline 1) with the limiter page.
    addEditorParam (false);
    addEditorParam (1.0);
    addEditorParam (10.0);
    addEditorParam (1.0);
    addEditorParam (1);
    scaleParamIndex = uiScaleParam;

    setLookAndFeel (&lookAndFeel);

    metersStrip.setName ("METERS");
    masterStrip.setName ("MASTER");
    colourButton.setName ("COLO UR");
    limiterButton.setName ("LIMITER");
    clipperButton.setName ("CLIPPER");
    colourPage.setName ("COLOUR CONTENT");
    limiterPage.setName ("LIMITER CONTENT");
    clipperPage.setName ("CLIPPER CONTENT");

    // One radio group, so toggling a section button untoggles the other two.
    for (int i = 0; i < 3; ++i)
        sectionButton (i).setRadioGroupId (sectionRadioGroup);

    addAndMakeVisible (menuBar);
    menuBar.setAlwaysOnTop (true);
    // Added hidden; the stored snapshotVisible value decides below whether it appears.
    addChildComponent (snapshotsBar);
    snapshotsBar.setAlwaysOnTop (true);

    const auto snapshotsShown = (bool) registry.getNonAutomatableParamValue (snapshotVisible);
    // A stored scale that is not a positive number opens the window at scale 1.
    setEditorParamValue (nullptr, uiScaleParam, (double) usableScale (registry.getNonAutomatableParamValue (editorSize)));
    snapshotsBar.setShown (snapshotsShown);
    snapshotsBar.setVisible (snapshotsShown);

    for (auto* child : std::initializer_list<juce::Component*> { &metersStrip, &masterStrip, &colourButton, &limiterButton,
                                                                 &clipperButton, &colourPage, &limiterPage, &clipperPage })
        addAndMakeVisible (child);
    // Hidden until the analyserOnOff callback shows it.
    addChildComponent (analyserView);

    setEditorParamValue (nullptr, contentViewParam, (int) registry.getNonAutomatableParamValue (contentView));

    addAndMakeVisible (signature);
    addChildComponent (hintBar);
    hintBar.setAlwaysOnTop (true);
    addAndMakeVisible (resizeCorner);
    resizeCorner.setAlwaysOnTop (true);

    snapshotsBar.snapshots.onSnapshotClicked = [this] (int index) { snapshotClicked (index); };
    for (int i = 0; i < 3; ++i)
        sectionButton (i).onClick = [this, i] { sectionButtonClicked (i); };

    // Its click stores the page, so a stored page that is none of the three becomes the limiter's.
    const auto storedPage = (int) registry.getNonAutomatableParamValue (contentView);
    const auto openingPage = juce::isPositiveAndBelow (storedPage, 3) ? storedPage : (int) limiterPageIndex;
    // Must come after the onClick wiring above: the synchronous notification runs
    // sectionButtonClicked, which stores the page and shows it.
    sectionButton (openingPage).setToggleState (true, juce::sendNotificationSync);

    // Registered with initialCallback, so the stored values are applied as the window opens.
    registry.addParamListener (this, snapshot, QfParamsManager::initialCallback);
    for (auto id : { isMouseOverEditor, snapshotVisible, contentView, editorSize, analyserOnOff, hintsVisible })
        registry.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);

    instance.addCommandListener (this);

    metersStrip.setAlwaysOnTop (true);

    // The true flag makes the editor hear enter and exit events from every nested child, so hover
    // over any part counts as hover over the editor.
    for (auto* child : hoverWatchedChildren())
        child->addMouseListener (this, true);

    // Only a window that has no size yet gets the design size; the resulting resized call
    // publishes scale 1.
    if (getWidth() <= 0 || getHeight() <= 0)
        setSize (designWidth, designHeight);
}

Varnel2AudioProcessorEditor::~Varnel2AudioProcessorEditor()
{
    // Cleared before the lookAndFeel member goes, so the editor holds no pointer to a destroyed
    // look-and-feel.
    setLookAndFeel (nullptr);

    // Removes every registration the constructor made, so no callback reaches a destroyed editor.
    registry.removeParamListener (this, snapshot);
    for (auto id : { isMouseOverEditor, snapshotVisible, contentView, editorSize, analyserOnOff, hintsVisible })
        registry.removeNonAutomatableParamListener (this, id);
    instance.removeCommandListener (this);

    // Only the shown page's engines work, and with the editor gone no page is shown.
    instance.colourFftProcessor.setActive (false);
    instance.sideChainFftProcessor.setActive (false);

    // The oscilloscope view may be absent, hence the check.
    if (auto* view = instance.oscProcessor.view)
        view->setVisualOn (false);

    instance.editorBeingDeleted (this);

    for (auto* child : hoverWatchedChildren())
        child->removeMouseListener (this);
}

// Used by both the constructor and the destructor, so the mouse listeners added and removed stay
// the same set; a new child needs adding here and the count raising.
std::array<juce::Component*, 14> Varnel2AudioProcessorEditor::hoverWatchedChildren()
{
    return { &analyserView, &menuBar, &snapshotsBar, &metersStrip, &masterStrip, &colourButton, &limiterButton,
             &clipperButton, &colourPage, &limiterPage, &clipperPage, &signature, &hintBar, &resizeCorner };
}

// Any index other than the colour or clipper one gives the limiter page, matching the
// constructor's fallback.
juce::Component& Varnel2AudioProcessorEditor::page (int index)
{
    switch (index)
    {
        case colourPageIndex: return colourPage;
        case clipperPageIndex: return clipperPage;
        default: return limiterPage;
    }
}

VN2_CanvasButton& Varnel2AudioProcessorEditor::sectionButton (int index)
{
    switch (index)
    {
        case colourPageIndex: return colourButton;
        case clipperPageIndex: return clipperButton;
        default: return limiterButton;
    }
}

void Varnel2AudioProcessorEditor::mouseEnter (const juce::MouseEvent&)
{
    // Crossings between the watched children are frequent: the registry hears only real changes.
    if (! (bool) registry.getNonAutomatableParamValue (isMouseOverEditor))
        registry.setNonAutomatableParamValue (nullptr, isMouseOverEditor, true);
}

// The counterpart of mouseEnter: false is written only when the stored value is true.
void Varnel2AudioProcessorEditor::mouseExit (const juce::MouseEvent&)
{
    if ((bool) registry.getNonAutomatableParamValue (isMouseOverEditor))
        registry.setNonAutomatableParamValue (nullptr, isMouseOverEditor, false);
}

void Varnel2AudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (VN2_Colours::Background);
}

// Aggregate order hints, snapshots, analyser must match the field order of Bands.
EditorFrameLayout::Bands Varnel2AudioProcessorEditor::bandsShown() const
{
    return { (bool) registry.getNonAutomatableParamValue (hintsVisible),
             (bool) registry.getNonAutomatableParamValue (snapshotVisible),
             (bool) registry.getNonAutomatableParamValue (analyserOnOff) };
}

// Example: with scale 1.5 the window asks for 1.5 times the design width and 1.5 times the design
// height of the bands shown.
void Varnel2AudioProcessorEditor::setEditorSize()
{
    const auto scale = (float) (double) getEditorParamValue (uiScaleParam);
    const auto h = EditorFrameLayout::designHeight (bandsShown());
    const auto limits = EditorFrameLayout::sizeLimits (h);

    // Cleared so that a held layout from an earlier call cannot force a second one below.
    layoutHeld = false;
    {
        // While this flag is raised, resized only notes the layout it skipped.
        const RaisedFlag holding (holdLayout);
        // The ratio first: the limits re-apply the constraints to the present bounds at once.
        getConstrainer()->setFixedAspectRatio (EditorFrameLayout::aspectRatio (h));
        setResizeLimits (limits.getX(), limits.getY(), limits.getWidth(), limits.getHeight());
    }

    // Leaves the window at the stored scale even when the limits kept it elsewhere.
    setSize (EditorFrameLayout::scaled ((float) designWidth, scale), EditorFrameLayout::scaled ((float) h, scale));

    // The limits may already have brought the window to the chosen size, and then setSize lays nothing out.
    if (layoutHeld)
        resized();
}

void Varnel2AudioProcessorEditor::resized()
{
    // Layouts during the limit change are skipped; setEditorSize replays one if setSize does not
    // lay out.
    if (holdLayout)
    {
        layoutHeld = true;
        return;
    }

    layoutHeld = false;
    const auto W = getWidth(), H = getHeight();

    // A window without area has no scale to publish.
    if (W <= 0 || H <= 0)
        return;

    // Example: a window twice the design width gives s = 2, a corner radius of 20 and an outline
    // of 2.
    const auto s = (float) W / (float) designWidth;

    // Written before any child is laid out, so each child's layout reads the values of the new size.
    setEditorParamValue (nullptr, uiScaleParam, (double) s);
    setEditorParamValue (nullptr, cornerRadiusParam, (double) (10.0f * s));
    setEditorParamValue (nullptr, outlineThicknessParam, (double) s);
    // The scale is stored in the registry too, so the window reopens at this size.
    registry.setNonAutomatableParamValue (this, editorSize, (double) s);

    const auto c = EditorFrameLayout::place (W, H, bandsShown());
    resizeCorner.setBounds (c.resizeCorner);
    signature.setBounds (c.signature);
    menuBar.setBounds (c.menuBar);
    snapshotsBar.setBounds (c.snapshotsBar);
    metersStrip.setBounds (c.metersStrip);
    masterStrip.setBounds (c.masterStrip);
    for (int i = 0; i < 3; ++i)
        sectionButton (i).setBounds (c.sectionButtons[(size_t) i]);
    hintBar.setBounds (c.hintBar);
    // All three pages share one area; showOnlyPage keeps just one of them visible.
    for (int i = 0; i < 3; ++i)
        page (i).setBounds (c.pages);
    analyserView.setBounds (c.analyser);

    // Set again after every layout so the meters stay above the pages placed over them.
    metersStrip.setAlwaysOnTop (true);
}

// Example: 3.7 lights key 3, -2 lights key 0, a value above the last key lights the last key, NaN
// lights none.
std::optional<int> Varnel2AudioProcessorEditor::snapshotIndexFor (float value) noexcept
{
    if (! std::isfinite (value))
        return std::nullopt;

    return (int) juce::jlimit (0.0f, (float) lastSnapshotIndex, std::trunc (value));
}

// Example: 0, a negative value or infinity gives 1; 1.25 stays 1.25.
float Varnel2AudioProcessorEditor::usableScale (const juce::var& stored) noexcept
{
    const auto scale = (double) stored;

    if (! std::isfinite (scale) || scale <= 0.0)
        return 1.0f;

    if (scale > maxStoredScale)
        return 2.0f;

    return (float) scale;
}

void Varnel2AudioProcessorEditor::paramValueChanged (int id, float value)
{
    if (id != snapshot)
        return;

    // dontSendNotification lights the key without running onSnapshotClicked, so recalling a
    // snapshot writes no new gesture.
    if (const auto index = snapshotIndexFor (value))
        snapshotsBar.snapshots.getButton (*index).setToggleState (true, juce::dontSendNotification);
}

void Varnel2AudioProcessorEditor::nonAutomatableParamValueChanged (int id, juce::var value)
{
    switch (id)
    {
        case snapshotVisible:
            // The window is resized before the bar appears or disappears, so the bar is already
            // placed in the new layout.
            setEditorSize();
            snapshotsBar.setVisible ((bool) value);
            snapshotsBar.setShown ((bool) value);
            break;

        case contentView:
        {
            const auto index = (int) value;
            // An index outside 0 to 2 changes no page, and the loop below then untoggles all three
            // buttons.
            if (juce::isPositiveAndBelow (index, 3))
                showOnlyPage (index);

            for (int i = 0; i < 3; ++i)
            {
                // Without notification, so sectionButtonClicked does not write the page back into
                // the registry.
                sectionButton (i).setToggleState (i == index, juce::dontSendNotification);
                sectionButton (i).repaint();
            }
            break;
        }

        case editorSize:
            setEditorParamValue (nullptr, uiScaleParam, (double) usableScale (value));
            // setEditorSize below then sets the limits the corner and the host follow.
            setResizable (false, false);
            setEditorSize();
            break;

        case analyserOnOff:
            setEditorSize();
            analyserView.setVisible ((bool) value);
            break;

        case hintsVisible:
            setEditorSize();
            hintBar.setVisible ((bool) value);
            break;

        case isMouseOverEditor:
            // The resize corner shows only while the mouse is over the editor.
            resizeCorner.setVisible ((bool) value);
            break;

        default:
            break;
    }
}

void Varnel2AudioProcessorEditor::showOnlyPage (int index)
{
    // Hides the other pages before showing the chosen one; an index outside 0 to 2 shows the
    // limiter page.
    for (int i = 0; i < 3; ++i)
        if (i != index)
            page (i).setVisible (false);

    page (index).setVisible (true);
}

void Varnel2AudioProcessorEditor::sectionButtonClicked (int index)
{
    // A button leaving the toggled state through its radio group writes nothing; only the one
    // turned on stores the page.
    if (! sectionButton (index).getToggleState())
        return;

    registry.setNonAutomatableParamValue (nullptr, contentView, index);
    showOnlyPage (index);
}

void Varnel2AudioProcessorEditor::snapshotClicked (int index)
{
    // Begin, set and end make one gesture, so the host records a single change; the key index is
    // the param's value.
    registry.beginParamGesture (nullptr, snapshot);
    registry.setParamValue (nullptr, snapshot, (float) index);
    registry.endParamGesture (nullptr, snapshot);
}

bool Varnel2AudioProcessorEditor::commandListenerCallback (QfCommand* command)
{
    // Any other command, or none, is left to other listeners by returning false.
    if (command == nullptr || command->id != Ids::qfVarnel2::setVersionToInitial)
        return false;

    signature.caption.setText (signatureFor ("1.0.0"), juce::dontSendNotification);
    return true;
}
