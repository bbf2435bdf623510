/*
 * Builds the loudness page: a face fed by the loudness calculator, integrated, short-term and
 * range read-outs, play, pause and auto buttons, a property slider and button, a fixed source pair
 * and a settings gear. Button clicks write the play and auto states to the registry.
 * nonAutomatableParamValueChanged turns each listened value into button layouts, calculator limits
 * or face settings, and setPlayState handles the idle, running and paused states. The listeners
 * are registered near the end of the constructor and each is answered at once, so the page starts
 * from the stored values. The face is sized once in design units and rescaled by a transform,
 * while the other controls are placed in page pixels from the stored size scale on each layout.
 */
#include "VN2_LufsMeter.h"
#include "VN2_SoftwareOnlySource.h"

namespace
{
// Registered in this order and removed in reverse; ids with no case in the callback reach its
// default.
constexpr int listenedIds[] = { ParamData::windowMeterLufsAutoPlay,
                                ParamData::windowMeterLufsPlay,
                                ParamData::windowMeterLufsPropertyButton,
                                ParamData::windowMeterLufsTarget,
                                ParamData::windowMeterLufsShortMin,
                                ParamData::windowMeterLufsShortMax,
                                ParamData::windowMeterLufsDbtpLimit,
                                ParamData::windowMeterLufsUnit,
                                ParamData::windowMeterLufsEbuScale,
                                ParamData::windowMeterLufsShowRelativeValuesLu,
                                ParamData::windowMeterLufsIntegrationTime,
                                ParamData::windowMeterLufsHoldAllWarnings };
} // namespace

VN2_LufsMeter::VN2_LufsSettingsPanel::VN2_LufsSettingsPanel (VN2_LufsMeter& page)
    : VN2_SettingsPanel (page.registry, page.scale, "Loudness Settings",
                         { { "Units", ParamData::windowMeterLufsUnit, { "LUFS", "LKFS" } },
                           { "EBU scale", ParamData::windowMeterLufsEbuScale, { "+9", "+18" } },
                           { "Show relative values [LU]", ParamData::windowMeterLufsShowRelativeValuesLu, { "ok" }, 1.5f },
                           { "LRA integration time", ParamData::windowMeterLufsIntegrationTime, { "5s", "20s", "45s" }, 1.75f },
                           { "Hold all warnings", ParamData::windowMeterLufsHoldAllWarnings, { "ok" } } })
{
}

//==============================================================================
VN2_LufsMeter::VN2_LufsMeter (Varnel2PluginInstance& instance, Varnel2ParamsManager& r)
    : VN2_LufsMeterBase (r),
      calculator (instance.lufsCalculator),
      propertySlider (r),
      propertyButton (r),
      face (instance, r, instance.lufsCalculator, propertySlider, integratedBox, shortBox, rangeBox),
      tooltipWindow (this, 300),
      tooltipLookAndFeel (&scale)
{
    propertySlider.setOpaque (true);
    playButton.setName ("PLAY");
    playButton.setClickingTogglesState (true);
    pauseButton.setName ("PAUSE");
    pauseButton.setClickingTogglesState (true);
    autoButton.setName ("AUTO");
    autoButton.setClickingTogglesState (true);

    // Dashes until the face fills the read-outs; the fourth and fifth texts are each box's name
    // and unit.
    setBoxTexts (integratedBox, "---", "---", "---", "INTEGRATED", "LUFS");
    setBoxTexts (shortBox, "---", "0", "0", "SHORT", "LUFS");
    setBoxTexts (rangeBox, "---", "", "", "RANGE", "LU");

    // Visible from the start: the face resets and starts the worker.
    addAndMakeVisible (face);
    tooltipWindow.setLookAndFeel (&tooltipLookAndFeel);
    tooltipWindow.setOpaque (false);

    settingsButton.onClick = [this] { settingsPanel.open(); };
    addAndMakeVisible (settingsButton);

    setUpSoftwareOnlySource (externalButton, internalButton, softwareOnlyTooltip);
    addAndMakeVisible (externalButton);
    internalButton.setTooltip (softwareOnlyTooltip);
    addAndMakeVisible (internalButton);

    addAndMakeVisible (propertySlider);
    addAndMakeVisible (propertyButton);

    playButton.onClick = [this]
    {
        // Writes 1 when toggled on and 0 when toggled off, so a click on END returns the page to
        // idle.
        registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterLufsPlay, playButton.getToggleState() ? 1 : 0);
    };
    pauseButton.onClick = [this]
    {
        // From running, a click pauses (2); from paused, it resumes (1).
        registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterLufsPlay, pauseButton.getToggleState() ? 2 : 1);
    };
    autoButton.onClick = [this]
    {
        // Written with the page as its source; the button already holds the new state from the
        // click.
        registry.setNonAutomatableParamValue (this, ParamData::windowMeterLufsAutoPlay, autoButton.getToggleState());
    };
    addAndMakeVisible (playButton);
    addAndMakeVisible (pauseButton);
    addAndMakeVisible (autoButton);

    integratedBox.onClick = [this]
    {
        // A red read-out is acknowledged first; the next click starts the measurement afresh.
        if (integratedBox.warning)
            face.clearWarning();
        else
            face.resetIntegratedLufs();
    };
    // Each smaller read-out resets only its own measurement.
    shortBox.onClick = [this] { face.resetShortTermLufs(); };
    rangeBox.onClick = [this] { face.resetLoudnessRange(); };
    addAndMakeVisible (integratedBox);
    addAndMakeVisible (shortBox);
    addAndMakeVisible (rangeBox);

    addChildComponent (settingsPanel);

    // Each id is answered at once, which sets the play state, units, scale and integration time
    // from the stored values.
    for (auto id : listenedIds)
        registry.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);

    setAlwaysOnTop (true);
    settingsPanel.setAlwaysOnTop (true);
}

VN2_LufsMeter::~VN2_LufsMeter()
{
    // Leaving the page ends a measurement.
    registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterLufsPlay, 0);
    // Detached so the window keeps no pointer to the look-and-feel once that member is destroyed.
    tooltipWindow.setLookAndFeel (nullptr);

    // Removed in the reverse of the registration order.
    for (auto it = std::rbegin (listenedIds); it != std::rend (listenedIds); ++it)
        registry.removeNonAutomatableParamListener (this, *it);
}

void VN2_LufsMeter::setBoxTexts (VN2d_LufsComponent& box, const char* value, const char* topLeft,
                                 const char* bottomLeft, const char* topRight, const char* bottomRight)
{
    box.valueText = value;
    box.topLeftText = topLeft;
    box.bottomLeftText = bottomLeft;
    box.topRightText = topRight;
    box.bottomRightText = bottomRight;
}

int VN2_LufsMeter::integrationTimeFor (int value)
{
    // Index 0 gives 5000 ms, 1 gives 20000 ms and any other value 45000 ms, matching the settings'
    // 5s, 20s and 45s.
    return value == 0 ? 5000 : value == 1 ? 20000 : 45000;
}

//==============================================================================
void VN2_LufsMeter::setPlayState (int state)
{
    const auto r = [this] (float k) { return juce::roundToInt (k * scale); };
    // Keeps the button's position and changes only its size, e.g. 310 by 120 pixels for a width of
    // 155 at scale 2.
    const auto place = [this, r] (float width)
    { playButton.setBounds (playButton.getX(), playButton.getY(), r (width), r (60.0f)); };

    switch (state)
    {
        // Idle: a wide PLAY button, and the pause button stopped, disabled and hidden.
        case 0:
            playButton.setName ("PLAY");
            place (155.0f);
            playButton.setToggleState (false, juce::dontSendNotification);
            pauseButton.setToggleState (false, juce::dontSendNotification);
            pauseButton.setEnabled (false);
            pauseButton.blinking = pauseButton.blinkPhase = false;
            pauseButton.stopTimer();
            pauseButton.setVisible (false);
            break;

        case 1:
            // Running: the play button becomes a narrow END with the pause button shown beside it.
            playButton.setName ("END");
            place (60.0f);
            playButton.setToggleState (true, juce::dontSendNotification);
            pauseButton.setVisible (true);
            pauseButton.setToggleState (false, juce::dontSendNotification);
            pauseButton.setEnabled (true);
            pauseButton.blinking = pauseButton.blinkPhase = false;
            pauseButton.stopTimer();
            // From idle a new measurement begins; from a pause it carries on.
            if (face.playState == 0)
                face.resetLUFS();
            // Starting or resuming returns the property button's setting to 0.
            registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterLufsPropertyButton, 0);
            break;

        case 2:
            // Paused: both buttons toggled on and pause blinking on a 400 ms timer; the play
            // button keeps its current name.
            playButton.setToggleState (true, juce::dontSendNotification);
            place (60.0f);
            pauseButton.setEnabled (true);
            pauseButton.setToggleState (true, juce::dontSendNotification);
            pauseButton.blinking = pauseButton.blinkPhase = true;
            pauseButton.startTimer (400);
            registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterLufsPropertyButton, 0);
            break;

        // Other values change no button but are still stored in the face below.
        default:
            break;
    }

    // Set after the switch so that case 1 can still see the previous state.
    face.playState = state;
    playButton.repaint();
    pauseButton.repaint();
}

void VN2_LufsMeter::nonAutomatableParamValueChanged (int id, juce::var value)
{
    switch (id)
    {
        case ParamData::windowMeterLufsPlay:
            setPlayState ((int) value);
            break;

        case ParamData::windowMeterLufsAutoPlay:
            autoButton.setToggleState ((bool) value, juce::dontSendNotification);
            break;

        case ParamData::windowMeterLufsTarget:
            // The var is read as a double and narrowed to float.
            face.target = (float) (double) value;
            break;

        // Whole LU: the fraction is cut off toward zero before the calculator compares with it.
        case ParamData::windowMeterLufsShortMin:
            calculator.setShortTermMinimum ((double) (int) (double) value);
            break;

        case ParamData::windowMeterLufsShortMax:
            calculator.setShortTermMaximum ((double) (int) (double) value);
            break;

        case ParamData::windowMeterLufsUnit:
        {
            const auto unit = (int) value;
            // Other values leave both captions unchanged.
            if (unit == 0 || unit == 1)
            {
                integratedBox.bottomRightText = shortBox.bottomRightText = unit == 0 ? "LUFS" : "LKFS";
                integratedBox.repaint();
                shortBox.repaint();
            }
            break;
        }

        case ParamData::windowMeterLufsEbuScale:
        {
            face.prepareBackgroundImg();
            const auto scaleIndex = (int) value;
            if (scaleIndex == 0 || scaleIndex == 1)
            {
                // Index 0 gives -42 to -15 (span 27); index 1 gives -59 to -5 (span 54).
                face.scaleMinimum = scaleIndex == 0 ? -42.0f : -59.0f;
                face.scaleMaximum = scaleIndex == 0 ? -15.0f : -5.0f;
            }
            // Recomputed even for an out-of-range index, from the limits already held.
            face.scaleSpan = face.scaleMaximum - face.scaleMinimum;
            face.repaint();
            break;
        }

        case ParamData::windowMeterLufsShowRelativeValuesLu:
            face.prepareBackgroundImg();
            face.repaint();
            break;

        case ParamData::windowMeterLufsIntegrationTime:
        {
            const auto time = integrationTimeFor ((int) value);
            // The same time again changes nothing, so a repeated value keeps the running
            // measurement.
            if (time == face.integrationTimeMs)
                break;

            // The elapsed measuring time is cleared, and the slider's value box shows the zero
            // when the slider's setting is 0.
            propertySlider.measuringTimeMs = 0.0;
            propertySlider.tenths = propertySlider.seconds = propertySlider.minutes = propertySlider.hours = 0;
            if (propertySlider.getSetting() == 0)
                propertySlider.valueBox.setText (propertySlider.getValueBoxTextForValue (0.0f), juce::dontSendNotification);

            // A running or paused measurement is ended through the registry first.
            if (face.playState != 0)
                registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterLufsPlay, 0);
            // The reset comes before the new time is stored.
            face.resetLUFS();
            face.integrationTimeMs = time;
            break;
        }

        case ParamData::windowMeterLufsHoldAllWarnings:
            // Holding all warnings turns off the face's automatic release.
            face.automaticWarningRelease = ! (bool) value;
            break;

        default:
            break;
    }
}

void VN2_LufsMeter::resized()
{
    // The size scale is read on every layout, so a change takes effect on the next resize.
    scale = (float) (double) registry.getNonAutomatableParamValue (ParamData::windowMeterSizeScale);
    const auto s = scale;
    const auto r = [s] (float k) { return juce::roundToInt (k * s); };
    // The play button is wide only when idle, as in setPlayState.
    const auto idle = (int) registry.getNonAutomatableParamValue (ParamData::windowMeterLufsPlay) == 0;

    propertySlider.setBounds (r (140.0f), r (17.0f), r (170.0f), r (60.0f));
    propertyButton.setBounds (r (315.0f), r (28.0f), r (108.0f), r (37.0f));
    playButton.setBounds (r (450.0f), r (17.0f), r (idle ? 155.0f : 60.0f), r (60.0f));
    // Each term is rounded on its own; at scale 1 pause starts at 515 and auto at 515 + 90 + 30 =
    // 635.
    pauseButton.setBounds (r (450.0f) + r (60.0f) + r (5.0f), r (17.0f), r (90.0f), r (60.0f));
    autoButton.setBounds (r (450.0f) + r (60.0f) + r (5.0f) + r (90.0f) + r (30.0f), r (17.0f), r (60.0f), r (60.0f));
    // Right-aligned, 77 scaled pixels in from the page's right edge.
    settingsButton.setBounds (getWidth() - r (60.0f) - r (17.0f), r (17.0f), r (60.0f), r (60.0f));
    integratedBox.setBounds (r (17.0f), r (250.0f), r (350.0f), r (215.0f));
    shortBox.setBounds (r (17.0f) + r (350.0f) + r (13.0f), r (250.0f), r (195.0f), r (137.0f));
    // At scale 1 the three read-outs start at 17, 380 and 588.
    rangeBox.setBounds (r (17.0f) + r (350.0f) + r (13.0f) + r (195.0f) + r (13.0f), r (250.0f), r (195.0f), r (137.0f));
    internalButton.setBounds (r (380.0f), r (400.0f), r (97.0f), r (64.0f));
    externalButton.setBounds (r (380.0f) + r (97.0f) + r (2.0f), r (400.0f), r (97.0f), r (64.0f));

    // The face draws in design units; the transform scales it.
    if (! facePlaced)
    {
        facePlaced = true;
        // 800 by 480 design units, set only on the first layout.
        face.setBounds (0, 0, 800, 480);
    }
    face.setTransform (juce::AffineTransform::scale (s));
    // The settings panel covers the whole page whenever it is open.
    settingsPanel.setBounds (0, 0, getWidth(), getHeight());
}
