#pragma once

// The strip of 32 snapshot keys. A click on a key reports its index to the owner, which selects the snapshot
// in the registry and lights the key of the current one; the bar keeps no selection of its own.
class QfSnapshots : public Qf_ComponentWithHint<juce::Component>
{
public:
    static constexpr int numSnapshots = 32;
    static constexpr int radioGroup = 897132;

    // One key: a dark rounded face with a two-digit number in slanted segments, lit red while on.
    class SnapshotNumber : public juce::Button
    {
    public:
        static constexpr juce::uint32 faceColour = 0xff111111, litColour = 0xfff32426;

        explicit SnapshotNumber (int numberToShow);

        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
        void resized() override;

        int number;
        juce::Path cellPath, digitPath;
        juce::AffineTransform pathTransform;
        juce::Rectangle<float> faceArea;
        FigmaShadow shadow { juce::Colours::black, { 0, 2 }, 5, 0 };
        juce::Colour offColour { faceColour }, onColour { litColour };

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotNumber)
    };

    QfSnapshots();
    ~QfSnapshots() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    SnapshotNumber& getButton (int index) { return *buttons[(size_t) index]; }

    std::function<void (int)> onSnapshotClicked;
    std::array<std::unique_ptr<SnapshotNumber>, numSnapshots> buttons;
    juce::Colour backgroundColour { 0xff1d1c1c };
    bool hovered = false;

private:
    bool isOverBarOrKeys (const juce::MouseEvent&) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfSnapshots)
};

// Holds the bar and shows it, or keeps it just above its own top edge.
class QfSnapshotsAnimated : public juce::Component
{
public:
    enum State
    {
        shown = 0,
        hidden = 1
    };

    QfSnapshotsAnimated();

    void setShown (bool shouldBeShown);
    void paint (juce::Graphics&) override;
    void resized() override;

    QfSnapshots snapshots;
    State state = shown;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfSnapshotsAnimated)
};
