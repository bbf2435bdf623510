#pragma once

// Gives a component the softly extruded look of the editor: a light glow up-left and a dark shadow
// down-right of its outline, outside it (raised) or inside it (pressed). The shading lives in sibling
// components placed in the owner's parent, so it may spill over the owner's bounds and overlap neighbours;
// each sibling renders once per settled size and shows a stretched snapshot while a resize goes on.
template <class Base, NeuMorphVariant V>
class QfNeuMorphComponent : public Base
{
public:
    class NeuItself : public juce::Component, public juce::ComponentListener, public juce::Timer
    {
    public:
        NeuItself (QfNeuMorphComponent& ownerToShade, NeuMorphVariant kind)
            : juce::Component ("NeuItself"), owner (ownerToShade), neuVariant (kind)
        {
            owner.addComponentListener (this);
        }

        ~NeuItself() override { owner.removeComponentListener (this); }

        // Renders neuImage from the owner's present shape and this sibling's size; the caller repaints.
        void prepNeuImages()
        {
            lightShadow.offset = { -distance, -distance };
            darkShadow.offset = { distance, distance };
            lightShadow.radius = darkShadow.radius = blur;
            lightShadow.spread = darkShadow.spread = spread;

            shape = owner.getComponentShape();

            if (getWidth() < 1 || getHeight() < 1)
            {
                neuImage = {};
                return;
            }

            // One pixel per unit whatever the display's density: shading is soft, and a smaller image renders
            // and draws faster.
            neuImage = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
            juce::Graphics g (neuImage);

            if (neuVariant == NeuMorphVariant::outer)
            {
                const auto m = (float) (blur + spread + distance);
                shape.applyTransform (juce::AffineTransform::translation (m, m));

                auto outside = shape;
                outside.addRectangle (getLocalBounds().toFloat());
                outside.setUsingNonZeroWinding (false);
                g.reduceClipRegion (outside);

                lightShadow.drawOuterShadowForPath (g, shape, false);
                darkShadow.drawOuterShadowForPath (g, shape, false);
            }
            else
            {
                lightShadow.drawInnerShadowForPath (g, shape);
                darkShadow.drawInnerShadowForPath (g, shape);
            }
        }

        void paint (juce::Graphics& g) override
        {
            if (isTimerRunning())
            {
                if (resizeSnapshot.isValid())
                {
                    const auto s = (float) getWidth() / (float) resizeSnapshot.getWidth();
                    g.drawImageTransformed (resizeSnapshot, juce::AffineTransform::scale (s));
                }
            }
            else if (neuImage.isValid())
            {
                g.drawImageAt (neuImage, 0, 0);
            }
        }

        void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override
        {
            if (! wasMoved && ! wasResized)
                return;

            auto bounds = owner.getBounds();
            if (neuVariant == NeuMorphVariant::outer)
                bounds = bounds.expanded (blur + spread + distance);

            setBounds (bounds);

            if (! neuImage.isValid())
            {
                prepNeuImages();
                repaint();
                return;
            }

            // A drag moves or resizes many times a second: show the first picture stretched and render once
            // the owner has settled.
            if (isTimerRunning())
                stopTimer();
            else
                resizeSnapshot = getLocalBounds().isEmpty()
                                     ? juce::Image()
                                     : createComponentSnapshot (getLocalBounds(), true, 1.0f);

            startTimer (100);
            repaint();
        }

        void timerCallback() override
        {
            prepNeuImages();
            stopTimer();
            repaint();
        }

        QfNeuMorphComponent& owner;
        const NeuMorphVariant neuVariant;

        FigmaShadow lightShadow { juce::Colours::white.withAlpha ((juce::uint8) 0xff), {}, 0, 0 };
        FigmaShadow darkShadow { juce::Colours::black.withAlpha ((juce::uint8) 0x33), {}, 0, 0 };
        int spread = 0;
        int blur = 12;
        int distance = 6;

        juce::Path shape;
        juce::Image neuImage;
        juce::Image resizeSnapshot;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NeuItself)
    };

    explicit QfNeuMorphComponent (const juce::String& name) : Base (name)
    {
        if constexpr (V == NeuMorphVariant::outer || V == NeuMorphVariant::both)
        {
            outerNeu = std::make_unique<NeuItself> (*this, NeuMorphVariant::outer);
            outerNeu->setInterceptsMouseClicks (false, false);
        }

        if constexpr (V == NeuMorphVariant::inner || V == NeuMorphVariant::both)
        {
            innerNeu = std::make_unique<NeuItself> (*this, NeuMorphVariant::inner);
            innerNeu->setInterceptsMouseClicks (false, false);
        }

        if constexpr (V == NeuMorphVariant::outer || V == NeuMorphVariant::inner)
            selectNeuToDisplay (V);
    }

    ~QfNeuMorphComponent() override
    {
        innerNeu.reset();
        outerNeu.reset();
    }

    // Remembers the request; what shows is that variant while this component is visible, nothing otherwise.
    void selectNeuToDisplay (NeuMorphVariant v)
    {
        neuToDisplay = v;
        const auto applied = this->isVisible() ? v : NeuMorphVariant::none;
        const bool showOuter = applied == NeuMorphVariant::outer || applied == NeuMorphVariant::both;
        const bool showInner = applied == NeuMorphVariant::inner || applied == NeuMorphVariant::both;

        if (outerNeu != nullptr)
            outerNeu->setVisible (showOuter);

        if (innerNeu != nullptr)
            innerNeu->setVisible (showInner);
    }

    void visibilityChanged() override
    {
        Base::visibilityChanged();
        selectNeuToDisplay (neuToDisplay);
    }

    void parentHierarchyChanged() override
    {
        Base::parentHierarchyChanged();

        auto* parent = this->getParentComponent();
        if (parent == nullptr)
            return;

        if (outerNeu != nullptr)
        {
            parent->addChildComponent (*outerNeu);
            outerNeu->toBehind (this);
        }

        if (innerNeu != nullptr)
        {
            // Appended on top of the siblings present now, so it lies in front of this component.
            parent->addChildComponent (*innerNeu);
            innerNeu->setInterceptsMouseClicks (false, false);
        }
    }

    // The outline to shade, in this component's own coordinates.
    virtual juce::Path getComponentShape() const = 0;

    NeuMorphVariant neuToDisplay = NeuMorphVariant::outer;
    std::unique_ptr<NeuItself> outerNeu;
    std::unique_ptr<NeuItself> innerNeu;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfNeuMorphComponent)
};

extern template class QfNeuMorphComponent<juce::Component, NeuMorphVariant::outer>;
