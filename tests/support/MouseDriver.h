#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Hand-built mouse events on the desktop's main mouse source, handed straight to a component's handlers: no
// window, no pointer, no waiting. Positions are in the component's coordinates. Each event is stamped later than
// every earlier one (the slider ignores a wheel event whose time it has seen). A visible, enabled button clicks
// on press() then release().
class MouseDriver
{
public:
    explicit MouseDriver (juce::Component& targetComponent) : target (targetComponent) {}

    // The keyboard modifiers held from now on (Shift, Ctrl = the command key on Linux, Alt).
    void hold (juce::ModifierKeys keys) { keyboard = keys.withoutMouseButtons(); }
    // Changes the held keys and tells the component, as the framework does when a key goes up or down.
    void changeKeys (juce::ModifierKeys keys)
    {
        hold (keys);
        target.modifierKeysChanged (currentMods());
    }

    void enter (juce::Point<float> p) { target.mouseEnter (event (p, false)); }
    void exit (juce::Point<float> p) { target.mouseExit (event (p, false)); }
    void move (juce::Point<float> p) { target.mouseMove (event (p, false)); }

    void press (juce::Point<float> p, bool rightButton = false, int clicks = 1)
    {
        buttons = rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        downPosition = p;
        downTime = nextTime();
        clickCount = clicks;
        dragged = false;
        target.mouseDown (event (p, true, downTime));
    }

    void drag (juce::Point<float> p)
    {
        dragged = dragged || p != downPosition;
        target.mouseDrag (event (p, true));
    }

    // The event still carries the button that is going up, as the framework's does.
    void release (juce::Point<float> p)
    {
        const auto e = event (p, true);
        buttons = 0;
        target.mouseUp (e);
    }

    void click (juce::Point<float> p, bool rightButton = false)
    {
        press (p, rightButton);
        release (p);
    }

    // The double-click call alone, as the framework makes it after the second click's release (the presses and
    // releases around it are press() and release()).
    void doubleClick (juce::Point<float> p) { target.mouseDoubleClick (event (p, false, {}, 2)); }

    // One wheel notch; positive deltaY turns up (towards larger values on a slider).
    void wheel (juce::Point<float> p, float deltaY, float deltaX = 0.0f)
    {
        juce::MouseWheelDetails details;
        details.deltaX = deltaX;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;
        target.mouseWheelMove (event (p, false), details);
    }

    juce::Point<float> centre() const { return target.getLocalBounds().toFloat().getCentre(); }

    juce::MouseEvent event (juce::Point<float> p, bool withButtons, juce::Time stamp = {}, int clicks = -1)
    {
        const auto time = stamp == juce::Time() ? nextTime() : stamp;
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p,
                                 withButtons ? currentMods() : keyboard, juce::MouseInputSource::defaultPressure,
                                 juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                 juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &target,
                                 &target, time, withButtons ? downPosition : p, withButtons ? downTime : time,
                                 clicks >= 0 ? clicks : clickCount, withButtons && dragged);
    }

private:
    juce::ModifierKeys currentMods() const { return keyboard.withFlags (buttons); }

    // Rising across every driver of the program.
    static juce::Time nextTime()
    {
        static juce::int64 ms = 1700000000000;
        ms += 16;
        return juce::Time (ms);
    }

    juce::Component& target;
    juce::ModifierKeys keyboard;
    int buttons = 0;
    juce::Point<float> downPosition;
    juce::Time downTime;
    int clickCount = 1;
    bool dragged = false;
};
