/*
 * Shows a stereo goniometer on a half circle with a phase-correlation meter beneath it.
 * processBuffer takes the newest hop of each overlapping window and sets each sample pair to +1 or
 * -1 by whether the channels' signs agree, smoothed by a 60 Hz low-pass. Every pointStep samples
 * it stores a dot offset and that correlation in the input rings. Once per display frame,
 * prepareToPaint moves new entries into the display rings, pads them with idle entries to keep a
 * steady frame clock, and steers the PhaseRuller marker. paint copies the cached graticule into a
 * frame image and blends one pre-rendered dot sprite per entry, with the oldest groups faintest. A
 * new sample rate arrives only through prepareToPlay's pending flag.
 */
#include "VN2_VScopeComponent.h"

#include <gui/look/Palettes.h>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// This rate is used when the processor reports none or a non-finite one.
constexpr double fallbackRate = 44100.0;

// Every label gets the same look: grey text, not editable, and taking no mouse clicks.
void styleLabel (juce::Label& label, const juce::String& text, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, VN2d::Colours::lightGrey);
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
    label.setInterceptsMouseClicks (false, false);
}

// x / 255 rounded, for 0 <= x <= 255 * 255.
constexpr int divide255 (int x) noexcept
{
    // The division is exact over this range: 127 gives 0, 128 gives 1, and 255 x 255 gives 255.
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

// Rounds half to even, as the frame clock counts.
double roundHalfEven (double v)
{
    const auto low = std::floor (v);
    const auto fraction = v - low;
    if (fraction > 0.5)
        return low + 1.0;
    if (fraction < 0.5)
        return low;
    // 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0.
    return std::fmod (low, 2.0) == 0.0 ? low : low + 1.0;
}

juce::PathStrokeType mitredStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}
} // namespace

//==============================================================================
VN2_VScopeComponent::PhaseRuller::PhaseRuller (const float& viewScale) : scale (viewScale)
{
    // scale refers to the scope's own field, so resized and paint read whatever value the scope
    // set last.
    styleLabel (minusLabel, "-1", juce::Justification::centred);
    styleLabel (phaseLabel, "phase", juce::Justification::centred);
    styleLabel (plusLabel, "+1", juce::Justification::centred);

    for (auto* label : { &minusLabel, &phaseLabel, &plusLabel })
        addAndMakeVisible (label);

    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void VN2_VScopeComponent::PhaseRuller::resized()
{
    const auto s = scale;
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // For a 535 x 50 ruler at scale 1: b = 20, m = 15, barLeft = 5 + 12.75 = 17.75 and barRight =
    // 517.25, so the bar is 499.5 long.
    const auto b = h / 2.5f;
    const auto m = 0.75f * b;

    barLeft = 5.0f * s + 0.85f * m;
    barRight = w - barLeft;
    barLength = barRight - barLeft;

    // There are three ticks of height b, at -1, 0 and +1; the bar fills the lower half of their
    // span, from 14 to 24 in the example.
    tickRects[0] = { barLeft - 1.5f * s, 4.0f * s, 3.0f * s, b };
    tickRects[1] = { (w - 3.0f * s) / 2.0f, 4.0f * s, 3.0f * s, b };
    tickRects[2] = { barRight - 1.5f * s, 4.0f * s, 3.0f * s, b };
    barRect = { barLeft, 0.5f * b + 4.0f * s, barLength, 0.5f * b };

    barGradient = juce::ColourGradient (juce::Colours::red, barLeft, 0.0f, juce::Colours::green, barRight, 0.0f, false);
    barGradient.addColour (0.5, juce::Colours::yellow);

    markerPath.clear();
    // The marker is a downward triangle with its apex at barLeft, 4s + m from the top, and a base
    // 0.85m wide along the ticks' top edge.
    markerPath.startNewSubPath (barLeft, 4.0f * s + m);
    markerPath.lineTo (barLeft - 0.425f * m, 4.0f * s);
    markerPath.lineTo (barLeft + 0.425f * m, 4.0f * s);
    markerPath.closeSubPath();

    const juce::Font font (14.0f * s);
    // The labels start 2s below the ticks and take the rest of the height: y = 26 and height 22 in
    // the example.
    const auto y = (int) (b + 4.0f * s + (float) juce::roundToInt (2.0f * s));
    const auto labelHeight = (int) (h - (float) y - (float) juce::roundToInt (2.0f * s));
    const auto narrow = juce::roundToInt (30.0f * s);
    const auto wide = juce::roundToInt (56.0f * s);

    minusLabel.setBounds ((int) (barLeft - (float) (narrow / 2)), y, narrow, labelHeight);
    phaseLabel.setBounds ((int) ((w - (float) wide) / 2.0f), y, wide, labelHeight);
    plusLabel.setBounds ((int) (barRight - (float) (narrow / 2)), y, narrow, labelHeight);

    for (auto* label : { &minusLabel, &phaseLabel, &plusLabel })
        label->setFont (font);
}

void VN2_VScopeComponent::PhaseRuller::stepMarker()
{
    // Within a hundredth of the target the marker stays put, so it can rest up to 0.005 short.
    if (juce::roundToInt (100.0f * markerPosition) == juce::roundToInt (100.0f * markerTarget))
        return;

    const bool rising = markerPosition < markerTarget;
    // Each call closes 1/markerDivisor of the gap: at 0.5 heading for 1 with divisor 14.4, the
    // marker moves to about 0.535.
    markerStep = (markerPosition - markerTarget) / markerDivisor;
    markerPosition -= markerStep;

    // A divisor below 1 would overshoot, so the marker is set to the target instead.
    if (rising ? markerPosition > markerTarget : markerPosition < markerTarget)
        markerPosition = markerTarget;
}

void VN2_VScopeComponent::PhaseRuller::paint (juce::Graphics& g)
{
    g.fillAll (VN2d::Colours::background);

    g.setGradientFill (barGradient);
    g.fillRect (barRect);

    g.setColour (VN2d::Colours::white);
    for (const auto& tick : tickRects)
        g.fillRect (tick);

    // markerPosition 0 puts the marker on -1 and 1 puts it on +1.
    const auto shift = juce::AffineTransform::translation (markerPosition * barLength, 0.0f);
    g.fillPath (markerPath, shift);
    g.setColour (juce::Colours::black);
    g.strokePath (markerPath, mitredStroke (2.0f * scale), shift);
}

//==============================================================================
VN2_VScopeComponent::VN2_VScopeComponent (QF_VScopeProcessor& p) : QF_DspVisualiser (p), phaseRuler (scale)
{
    // The input rings collect what processBuffer finds, and the display rings hold what paint
    // draws, refilled by prepareToPaint.
    inputPoints.reset (capacity, {});
    displayPoints.reset (capacity, {});
    inputCorrelation.reset (capacity, 0.0f);
    displayCorrelation.reset (capacity, 0.0f);

    // These follow resized's angles from -90° to +90°: +S at the left, M at the top and -S at the
    // right.
    const char* texts[] = { "+S", "L", "M", "R", "-S" };
    for (size_t i = 0; i < axisLabels.size(); ++i)
    {
        // M sits above the arc's top, so its text is aligned to the bottom of its box to stay
        // close to the arc.
        styleLabel (axisLabels[i], texts[i], i == 2 ? juce::Justification::centredBottom : juce::Justification::centred);
        addAndMakeVisible (axisLabels[i]);
    }

    addAndMakeVisible (phaseRuler);

    prepareFromProcessor();
    // Any preparation pending at this point is applied at once, so rings and coefficients are set
    // before the first buffer or paint.
    applyPendingPreparation();
}

VN2_VScopeComponent::~VN2_VScopeComponent()
{
    detachFromProcessor();
}

//==============================================================================
int VN2_VScopeComponent::hopLengthFor (double sampleRate)
{
    // This is one 60 Hz frame of samples, rounded up to a multiple of 20 and at least 20: 44.1 kHz
    // gives 735, rounded to 740, and 48 kHz gives exactly 800.
    const auto samplesPerFrame = juce::roundToInt (sampleRate / 60.0);
    return juce::jmax (20, (samplesPerFrame + 19) / 20 * 20);
}

VN2_VScopeComponent::Smoother VN2_VScopeComponent::smootherFor (double sampleRate)
{
    // This is a second-order Butterworth low-pass at 60 Hz by the bilinear transform, with k the
    // reciprocal of tan(pi x 60 / rate). Its gain at DC is 1, so a steady +1 settles at +1.
    const auto k = 1.0 / std::tan (juce::MathConstants<double>::pi * 60.0 / sampleRate);
    const auto root2 = std::sqrt (2.0);
    const auto n = 1.0 / (1.0 + root2 * k + k * k);
    // The coefficients are rounded to float precision but kept as doubles.
    const auto single = [] (double v) { return (double) (float) v; };
    return { single (n), single (2.0 * n), single (n), single (2.0 * (1.0 - k * k) * n),
             single ((1.0 - root2 * k + k * k) * n) };
}

juce::Point<float> VN2_VScopeComponent::dotOffset (float left, float right, float r)
{
    // rho scales the level by the radius, so a full-scale mono pair reaches 1.41 radii, beyond the
    // arc, where the clip mask hides it.
    const auto rho = std::sqrt (left * left + right * right) * r;
    // Rotating by 45° puts L = R at the top. L alone lands up and to the left, R alone up and to
    // the right, L = -R at the far left (+S) and -L = R at the far right (-S).
    auto theta = std::atan2 (left, right) - pi / 4.0f;
    // Angles beyond ±90° lie below the centre; adding pi mirrors them through the centre, so a
    // pair and its negation land on the same dot.
    if (std::abs (theta) > pi / 2.0f)
        theta += pi;
    return { -rho * std::sin (theta), -rho * std::cos (theta) };
}

juce::uint8 VN2_VScopeComponent::groupAlpha (int group, int groups)
{
    // With 60 groups, group 0 gets about -49.2 dB and alpha 1, group 29 gets -25 dB and alpha 14,
    // and the newest group gets 0 dB and alpha 255.
    const auto db = (double) (group + 1) * 50.0 / (double) groups - 50.0;
    const auto a = juce::jlimit (0.0, 1.0, std::pow (10.0, db / 20.0));
    return (juce::uint8) juce::roundToInt (255.0 * a);
}

//==============================================================================
void VN2_VScopeComponent::prepareToPlay (double sampleRate, int, int)
{
    // The rate is stored before the flag, so a thread that sees the flag reads this rate.
    pendingRate.store (sampleRate);
    preparationPending.store (true);
}

void VN2_VScopeComponent::applyPendingPreparation()
{
    // exchange clears the flag as it reads it, so one request leads to one rebuild.
    if (preparationPending.exchange (false))
        rebuildForRate (pendingRate.load());
}

void VN2_VScopeComponent::rebuildForRate (double sampleRate)
{
    // An unprepared processor reports 0; below 1 kHz the 60 Hz smoother would lie beyond the Nyquist frequency.
    const auto rate = std::isfinite (sampleRate) && sampleRate > 0.0 ? juce::jmax (1000.0, sampleRate) : fallbackRate;

    pointsPerFrame = 20;
    frameCount = 60;
    hopLength = hopLengthFor (rate);
    // At 48 kHz the hop is 800 samples with a point every 40 samples; at 44.1 kHz it is 740 and
    // 37.
    pointStep = hopLength / pointsPerFrame;

    inputPoints.fill ({});
    // The display rings start full of idle entries, which paint skips, so a fresh view shows no
    // dots.
    displayPoints.fill (idlePoint);
    inputCorrelation.fill (0.0f);
    displayCorrelation.fill (0.0f);

    const auto s = smootherFor (rate);
    b0 = s.b0;
    b1 = s.b1;
    b2 = s.b2;
    a1 = s.a1;
    a2 = s.a2;
}

void VN2_VScopeComponent::processBuffer (juce::AudioBuffer<float>& window)
{
    applyPendingPreparation();

    if (window.getNumChannels() < 2)
        return;

    // Successive windows overlap by all but one hop: the newest hop alone brings every sample exactly once.
    const int total = window.getNumSamples();
    // A non-positive hopSize means the whole window is new, and a hop longer than the window is
    // cut to the window.
    const int hop = processor.hopSize > 0 ? juce::jmin (total, processor.hopSize) : total;
    if (hop <= 0)
        return;

    const juce::ScopedNoDenormals noDenormals;
    const auto* left = window.getReadPointer (0, total - hop);
    const auto* right = window.getReadPointer (1, total - hop);

    for (int i = 0; i < hop; ++i)
    {
        const auto l = left[i];
        const auto r = right[i];
        // sampleCounter wraps at hopLength, which is pointsPerFrame times pointStep, so each
        // hopLength samples yield pointsPerFrame points.
        sampleCounter = (sampleCounter + 1) % hopLength;

        // signbit tells -0.0 from +0.0, so a zero pairs as positive or negative by its sign bit.
        const double x = std::signbit (l) == std::signbit (r) ? 1.0 : -1.0;
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;

        if (sampleCounter % pointStep == 0)
        {
            // Points are stored as offsets from the half circle's centre, and paint adds the
            // centre back.
            inputPoints.push (dotOffset (l, r, radius));
            inputCorrelation.push ((float) y);
            // The count is capped at capacity, so if more points arrive between paints than the
            // rings hold, only the newest capacity are copied.
            newPointCount = juce::jmin (newPointCount + 1, capacity);
        }
    }
}

void VN2_VScopeComponent::pushToDisplay (juce::Point<float> point, float correlation) noexcept
{
    displayPoints.push (point);
    displayCorrelation.push (correlation);
}

void VN2_VScopeComponent::prepareToPaint (double elapsedMs)
{
    applyPendingPreparation();

    // A clock that jumps back or stalls for ages must not poison the frame clock.
    const auto ms = std::isfinite (elapsedMs) ? juce::jlimit (0.0, 3.6e6, elapsedMs) : 0.0;

    const int n = juce::jmin (newPointCount, capacity);
    // Indices from capacity - n to the end pick the n newest entries, oldest first, so the display
    // keeps arrival order.
    for (int k = capacity - n; k < capacity; ++k)
        pushToDisplay (inputPoints.fromOldest (k), inputCorrelation.fromOldest (k));

    // 20 points per frame at 60 frames a second is 1.2 entries per millisecond, so 16.67 ms owes
    // 20.
    frameAccumulator += (double) pointsPerFrame * ms * 60.0 / 1000.0;
    // The fraction left after rounding stays in frameAccumulator and is owed at the next call.
    const auto owed = roundHalfEven (frameAccumulator);

    // After a long stall the debt would be thousands of idle entries: a full display's worth says the same.
    int idle = 0;
    // Entries owed beyond the new points arrive as idle entries, so 20 owed with 18 new points
    // gives 2, and no more than capacity are owed in all.
    if (owed > (double) n)
        idle = (int) juce::jmin ((double) capacity, owed) - n;

    for (int k = 0; k < idle; ++k)
        pushToDisplay (idlePoint, 0.0f);

    if (owed > 0.0)
        frameAccumulator -= owed;

    newPointCount = 0;
    // idleRun counts idle entries since the last real point; any new point restarts it from this
    // call's padding.
    idleRun = n > 0 ? idle : juce::jmin (capacity, idleRun + idle);

    // The frame clock runs a little ahead of the audio at 44.1 kHz and of every hop at displays faster than
    // 60 Hz: a few idle entries only pad the picture. The marker heads for the middle once a whole hop's worth
    // of dots has gone missing.
    const auto c = idleRun >= pointsPerFrame ? displayCorrelation.newest() : inputCorrelation.newest();
    // A correlation of -1 puts the target at 0, 0 puts it at 0.5 and +1 at 1; idle entries carry
    // 0, so a stalled input centres the marker.
    phaseRuler.markerTarget = juce::jlimit (0.0f, 1.0f, (c + 1.0f) / 2.0f);
    // 16.7 ms gives a divisor of about 14.4. Frames under 8 ms count as 8, capping the divisor at
    // 30, and frames of 240 ms or more jump straight to the target.
    phaseRuler.markerDivisor = (float) (240.0 / juce::jmax (ms, 8.0));
    phaseRuler.stepMarker();
}

//==============================================================================
void VN2_VScopeComponent::resized()
{
    // The scope always lays out at scale 1, and the ruler reads this same field.
    scale = 1.0f;
    strokeThickness = 0.5f;

    const auto s = scale;
    const int width = getWidth();
    const auto w = (float) width;
    // A 600-wide view gives radius 270 and a centre at 300 for both x and y, leaving 30 pixels
    // around the arc.
    radius = juce::jmax (0.0f, (w - 60.0f) / 2.0f);
    const auto c = radius + 30.0f;
    const auto r = radius;

    outlinePath.clear();
    outlinePath.startNewSubPath (c - r, c);
    // Points are laid every 0.05 radians from the left end over the top, stopping before the right
    // end, which is added after the loop.
    for (int k = 0;; ++k)
    {
        const auto a = -juce::MathConstants<double>::halfPi + 0.05 * k;
        if (a >= juce::MathConstants<double>::halfPi)
            break;
        outlinePath.lineTo (c + r * (float) std::sin (a), c - r * (float) std::cos (a));
    }
    outlinePath.lineTo (c + r, c);
    outlinePath.closeSubPath();

    chordPath.clear();
    // These are straight lines from the arc's left end to its top and on to its right end, since c
    // - r is 30 and c + r is w - 30.
    chordPath.startNewSubPath (30.0f, c);
    chordPath.lineTo (c, 30.0f);
    chordPath.lineTo (w - 30.0f, c);

    // 0.70710677 is sin 45°, so the L and R axes meet the arc 45° either side of the top.
    const auto diagonal = 0.70710677f * r;
    lrPath.clear();
    lrPath.startNewSubPath (c - diagonal, c - diagonal);
    lrPath.lineTo (c, c);
    lrPath.lineTo (c + diagonal, c - diagonal);

    midPath.clear();
    midPath.startNewSubPath (c, c);
    midPath.lineTo (c, 30.0f);

    // As an offset from the centre, an idle entry lands far below the half circle's box, so paint
    // skips it.
    idlePoint = { c - 1.5f, c - 1.5f };
    inputPoints.fill (idlePoint);

    dotPath.clear();
    // Two circles under the even-odd rule make a ring, 4.25 across outside and 1.75 inside at
    // scale 1.
    const auto outer = 3.0f + 1.25f * s;
    const auto inner = 3.0f - 1.25f * s;
    dotPath.addEllipse (c - outer / 2.0f, c - outer / 2.0f, outer, outer);
    dotPath.addEllipse (c - inner / 2.0f, c - inner / 2.0f, inner, inner);
    dotPath.setUsingNonZeroWinding (false);

    const juce::Font font (14.0f * s);
    const auto boxWidth = juce::roundToInt (30.0f * s);
    const auto boxHeight = juce::roundToInt (20.0f * s);
    const auto labelRadius = r + 13.0f * s;
    const float angles[] = { -90.0f, -45.0f, 0.0f, 45.0f, 90.0f };
    for (size_t i = 0; i < axisLabels.size(); ++i)
    {
        const auto a = juce::degreesToRadians (angles[i]);
        // Labels sit 13 pixels outside the arc, each 30 x 20 box centred on its angle.
        const auto x = width / 2 + juce::roundToInt (labelRadius * std::sin (a)) - boxWidth / 2;
        const auto y = (int) c - juce::roundToInt (labelRadius * std::cos (a)) - boxHeight / 2;
        axisLabels[i].setFont (font);
        axisLabels[i].setBounds (x, y, boxWidth, boxHeight);
    }

    // The ruler is 535 x 50, centred, and 310 pixels down.
    const auto rulerWidth = juce::roundToInt (535.0f * s);
    phaseRuler.setBounds (juce::roundToInt ((float) (width - rulerWidth) / 2.0f), juce::roundToInt (310.0f * s),
                          rulerWidth, juce::roundToInt (50.0f * s));

    // The caches depend on size, so paint rebuilds them.
    cachesValid = false;
    repaint();
}

void VN2_VScopeComponent::updateCaches (float pixelScale)
{
    cachedPixelScale = pixelScale;
    cachesValid = true;

    // Everything that changes from frame to frame lies inside the half circle's box: the graticule and the clip
    // mask are rendered for that box alone, in device pixels.
    const auto viewArea = juce::Rectangle<float> ((float) getWidth(), (float) getHeight()) * pixelScale;
    // The box covers the outline plus its stroke and a pixel of margin, rounded out to whole
    // device pixels and cut to the view.
    const auto logicalBox = outlinePath.getBounds().expanded (1.0f + strokeThickness);
    deviceBox = (logicalBox * pixelScale).getSmallestIntegerContainer().getIntersection (viewArea.toNearestInt());
    const int w = juce::jmax (1, deviceBox.getWidth());
    const int h = juce::jmax (1, deviceBox.getHeight());
    const auto toBox = juce::AffineTransform::scale (pixelScale).translated ((float) -deviceBox.getX(),
                                                                            (float) -deviceBox.getY());

    background = juce::Image (juce::Image::RGB, w, h, true);
    {
        juce::Graphics g (background);
        g.addTransform (toBox);
        g.fillAll (VN2d::Colours::background);
        g.setColour (juce::Colours::black);
        g.fillPath (outlinePath);
        g.setColour (VN2d::Colours::lightGrey);
        for (const auto* path : { &outlinePath, &chordPath, &lrPath, &midPath })
            g.strokePath (*path, mitredStroke (strokeThickness));
    }
    // frame is the per-paint canvas, reset from background on every paint.
    frame = juce::Image (juce::Image::RGB, w, h, true);

    {
        // The mask holds the half disc's coverage for each device pixel of the box, row by row, so
        // blendSprite can clip dots to the arc with smooth edges.
        juce::Image mask (juce::Image::SingleChannel, w, h, true);
        {
            juce::Graphics g (mask);
            g.setColour (juce::Colours::white);
            g.fillPath (outlinePath, toBox);
        }
        const juce::Image::BitmapData data (mask, juce::Image::BitmapData::readOnly);
        clipMask.resize ((size_t) (w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                clipMask[(size_t) (y * w + x)] = *data.getPixelPointer (x, y);
    }

    // The ring in a few sub-pixel placements, so a dot lands within an eighth of a pixel of its place.
    const auto ring = dotPath.getBounds();
    // At scale 1 a ring 4.25 across gives half = 3 and sprites 7 pixels square.
    const auto half = std::ceil (0.5f * ring.getWidth() * pixelScale);
    spriteSize = (int) (2.0f * half) + 1;
    spriteOffset = half;
    const auto c = centre();

    // Each sprite puts the ring's centre at half plus a fraction of a pixel on each axis. JUCE
    // stores ARGB pixels premultiplied, and blendSprite's mix relies on that.
    for (int qy = 0; qy < spritePhases; ++qy)
        for (int qx = 0; qx < spritePhases; ++qx)
        {
            juce::Image image (juce::Image::ARGB, spriteSize, spriteSize, true);
            {
                juce::Graphics g (image);
                g.setColour (VN2_Colours::Main_color);
                g.fillPath (dotPath, juce::AffineTransform::translation (-c.x, -c.y)
                                         .scaled (pixelScale)
                                         .translated (half + (float) qx / spritePhases, half + (float) qy / spritePhases));
            }
            const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
            auto& sprite = sprites[(size_t) (qy * spritePhases + qx)];
            sprite.resize ((size_t) (spriteSize * spriteSize));
            for (int y = 0; y < spriteSize; ++y)
                for (int x = 0; x < spriteSize; ++x)
                    sprite[(size_t) (y * spriteSize + x)] = *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
        }
}

void VN2_VScopeComponent::blendSprite (juce::Image::BitmapData& target, const std::vector<juce::PixelARGB>& sprite,
                                       int left, int top, int alpha) const noexcept
{
    const int w = deviceBox.getWidth(), h = deviceBox.getHeight();
    // Sprite rows and columns are cut to those inside the box, so left and top may be negative or
    // run past the edge.
    const int x0 = juce::jmax (0, -left), x1 = juce::jmin (spriteSize, w - left);
    const int y0 = juce::jmax (0, -top), y1 = juce::jmin (spriteSize, h - top);

    for (int sy = y0; sy < y1; ++sy)
    {
        const auto* source = sprite.data() + sy * spriteSize;
        const auto* mask = clipMask.data() + (top + sy) * w + left;
        auto* row = target.getLinePointer (top + sy) + left * target.pixelStride;

        for (int sx = x0; sx < x1; ++sx)
        {
            const auto s = source[sx];
            // cover combines the group's alpha with the clip mask; outside the half disc it is 0
            // and the pixel is skipped.
            const int cover = divide255 (alpha * (int) mask[sx]);
            if (cover == 0 || s.getAlpha() == 0)
                continue;

            // Premultiplied source over the opaque frame, scaled by the group's alpha and the clip's cover.
            const int keep = 255 - divide255 ((int) s.getAlpha() * cover);
            auto* d = reinterpret_cast<juce::PixelRGB*> (row + sx * target.pixelStride);
            const auto mix = [cover, keep] (int src, int dst) { return (juce::uint8) divide255 (src * cover + dst * keep); };
            d->setARGB (255, mix (s.getRed(), d->getRed()), mix (s.getGreen(), d->getGreen()), mix (s.getBlue(), d->getBlue()));
        }
    }
}

void VN2_VScopeComponent::paint (juce::Graphics& g)
{
    const auto contextScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixelScale = std::isfinite (contextScale) && contextScale > 0.0f ? contextScale : 1.0f;
    // The caches are rebuilt after resized or when the display's scale changes.
    if (! cachesValid || pixelScale != cachedPixelScale)
        updateCaches (pixelScale);

    // When the box is empty, as with a view of zero size, only the background is filled.
    if (deviceBox.isEmpty())
    {
        g.fillAll (VN2d::Colours::background);
        return;
    }

    // Outside the half circle's box there is only the background colour.
    {
        const juce::Graphics::ScopedSaveState state (g);
        // Everything except the box, shrunk by a pixel and rounded inward, is filled; the frame
        // image covers the rest.
        const auto inner = (deviceBox.toFloat() / pixelScale).reduced (1.0f);
        g.excludeClipRegion (juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (inner.getX()), (int) std::ceil (inner.getY()),
                                                                       (int) std::floor (inner.getRight()),
                                                                       (int) std::floor (inner.getBottom())));
        g.fillAll (VN2d::Colours::background);
    }

    {
        juce::Image::BitmapData target (frame, juce::Image::BitmapData::writeOnly);
        const juce::Image::BitmapData source (background, juce::Image::BitmapData::readOnly);
        // Every paint starts the frame from the cached graticule.
        for (int y = 0; y < deviceBox.getHeight(); ++y)
            std::memcpy (target.getLinePointer (y), source.getLinePointer (y), (size_t) (deviceBox.getWidth() * target.pixelStride));

        const auto c = centre();
        const auto phases = (float) spritePhases;

        // Groups are drawn oldest first with rising alpha, so newer dots lie over older ones.
        for (int group = 0; group < frameCount; ++group)
        {
            const int alpha = groupAlpha (group, frameCount);

            for (int k = group * pointsPerFrame; k < (group + 1) * pointsPerFrame; ++k)
            {
                // The centre is added back to each stored offset, and then the sprite's top-left
                // corner is found in box pixels.
                const auto p = c + displayPoints.fromOldest (k);
                const auto u = p.x * pixelScale - spriteOffset - (float) deviceBox.getX();
                const auto v = p.y * pixelScale - spriteOffset - (float) deviceBox.getY();
                // Idle entries and dots far outside: nothing of them reaches the box.
                if (! (u > (float) -spriteSize && v > (float) -spriteSize && u < (float) deviceBox.getWidth()
                       && v < (float) deviceBox.getHeight()))
                    continue;

                auto ix = (int) std::floor (u), iy = (int) std::floor (v);
                // The fraction picks a sprite phase, and a fraction that rounds up to a whole
                // pixel moves to the next pixel's phase 0.
                auto qx = juce::roundToInt ((u - (float) ix) * phases), qy = juce::roundToInt ((v - (float) iy) * phases);
                if (qx == spritePhases)
                {
                    qx = 0;
                    ++ix;
                }
                if (qy == spritePhases)
                {
                    qy = 0;
                    ++iy;
                }

                blendSprite (target, sprites[(size_t) (qy * spritePhases + qx)], ix, iy, alpha);
            }
        }
    }

    // Whole device pixels: a plain copy rather than resampling.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // The frame goes back at the box's device position, scaled to logical units.
    g.drawImageTransformed (frame, juce::AffineTransform::translation ((float) deviceBox.getX(), (float) deviceBox.getY())
                                       .scaled (1.0f / pixelScale));
}
