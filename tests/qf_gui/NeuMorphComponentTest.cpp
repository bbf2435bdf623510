#include <gtest/gtest.h>
#include <qf_gui/include_qf_gui.h>

namespace
{
template <NeuMorphVariant V>
struct Shaded : public QfNeuMorphComponent<juce::Component, V>
{
    Shaded() : QfNeuMorphComponent<juce::Component, V> ("shaded") {}

    juce::Path getComponentShape() const override
    {
        juce::Path p;
        p.addRoundedRectangle (this->getLocalBounds().toFloat(), 10.0f);
        return p;
    }
};

using Raised = Shaded<NeuMorphVariant::outer>;
using Pressed = Shaded<NeuMorphVariant::inner>;
using RaisedAndPressed = Shaded<NeuMorphVariant::both>;

// Pixel identity: a render makes a new image, a snapshot likewise.
const void* identity (const juce::Image& image) { return image.getPixelData(); }

float brightness (juce::Colour c) { return c.getBrightness(); }

struct Stage
{
    juce::Component parent;
    Stage() { parent.setBounds (0, 0, 600, 500); }
};
} // namespace

TEST (NeuMorph, SiblingsFrameTheOwnerAndAreNamed)
{
    Stage stage;
    RaisedAndPressed owner;
    stage.parent.addAndMakeVisible (owner);
    owner.setBounds (100, 80, 120, 90);

    EXPECT_EQ (owner.outerNeu->getBounds(), juce::Rectangle<int> (82, 62, 156, 126));
    EXPECT_EQ (owner.innerNeu->getBounds(), owner.getBounds());
    EXPECT_EQ (owner.outerNeu->getName(), "NeuItself");

    owner.outerNeu->blur = 4;
    owner.outerNeu->spread = 2;
    owner.outerNeu->distance = 3;
    owner.setBounds (100, 80, 121, 90);
    EXPECT_EQ (owner.outerNeu->getBounds(), juce::Rectangle<int> (91, 71, 139, 108));
}

TEST (NeuMorph, OuterShadingGlowsUpLeftAndDarkensDownRightOutsideTheOutlineOnly)
{
    Stage stage;
    Raised owner;
    stage.parent.addAndMakeVisible (owner);
    owner.setBounds (100, 80, 200, 150);

    const auto& image = owner.outerNeu->neuImage;
    ASSERT_TRUE (image.isValid());
    const int m = 18; // blur 12 + spread 0 + distance 6: where the owner sits in the sibling

    const auto aboveLeft = image.getPixelAt (m + 40, m - 3);
    EXPECT_GT (aboveLeft.getAlpha(), 150);
    EXPECT_GT (brightness (aboveLeft), 0.9f);

    const auto belowRight = image.getPixelAt (m + 160, m + 150 + 3);
    EXPECT_GT (belowRight.getAlpha(), 10);
    EXPECT_LT (brightness (belowRight), 0.3f);

    for (auto inside : { juce::Point<int> (m + 100, m + 75), { m + 3, m + 75 }, { m + 196, m + 75 }, { m + 100, m + 146 } })
        EXPECT_EQ (image.getPixelAt (inside.x, inside.y).getAlpha(), 0) << inside.toString();
}

TEST (NeuMorph, InnerShadingDarkensTopLeftAndLightsBottomRightInsideTheOutline)
{
    Stage stage;
    Pressed owner;
    stage.parent.addAndMakeVisible (owner);
    owner.setBounds (100, 80, 200, 150);

    const auto& image = owner.innerNeu->neuImage;
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getBounds(), owner.getLocalBounds());

    const auto top = image.getPixelAt (100, 2), left = image.getPixelAt (2, 75);
    const auto bottom = image.getPixelAt (100, 147), right = image.getPixelAt (197, 75);
    for (auto dark : { top, left })
    {
        EXPECT_GT (dark.getAlpha(), 10);
        EXPECT_LT (brightness (dark), 0.3f);
    }
    for (auto light : { bottom, right })
    {
        EXPECT_GT (light.getAlpha(), 150);
        EXPECT_GT (brightness (light), 0.9f);
    }

    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "outside the rounded corner";
    EXPECT_EQ (image.getPixelAt (100, 75).getAlpha(), 0) << "centre";
}

TEST (NeuMorph, SiblingsJoinTheParentTheOwnerGetsLaterAndTakeNoClicks)
{
    juce::Component parent, earlier, other;
    parent.addAndMakeVisible (earlier);

    RaisedAndPressed owner;
    EXPECT_EQ (owner.outerNeu->getParentComponent(), nullptr);
    EXPECT_EQ (owner.innerNeu->getParentComponent(), nullptr);

    parent.addAndMakeVisible (owner);
    ASSERT_EQ (owner.outerNeu->getParentComponent(), &parent);
    ASSERT_EQ (owner.innerNeu->getParentComponent(), &parent);
    EXPECT_EQ (parent.getIndexOfChildComponent (owner.outerNeu.get()), parent.getIndexOfChildComponent (&owner) - 1);
    EXPECT_GT (parent.getIndexOfChildComponent (owner.innerNeu.get()), parent.getIndexOfChildComponent (&owner));

    for (auto* sibling : { owner.outerNeu.get(), owner.innerNeu.get() })
    {
        bool self = true, children = true;
        sibling->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_FALSE (children);
    }

    other.addAndMakeVisible (owner);
    EXPECT_EQ (owner.outerNeu->getParentComponent(), &other) << "a new parent takes the siblings along";
    EXPECT_EQ (owner.innerNeu->getParentComponent(), &other);
}

TEST (NeuMorph, VisibilityFollowsTheOwnerAndTheLastRequest)
{
    Stage stage;
    RaisedAndPressed owner;
    stage.parent.addAndMakeVisible (owner);

    auto shown = [&owner] { return std::pair (owner.outerNeu->isVisible(), owner.innerNeu->isVisible()); };
    EXPECT_EQ (shown(), std::pair (true, false)) << "both-variant owners start with the request outer";

    owner.selectNeuToDisplay (NeuMorphVariant::inner);
    EXPECT_EQ (shown(), std::pair (false, true));

    owner.setVisible (false);
    EXPECT_EQ (shown(), std::pair (false, false));
    owner.selectNeuToDisplay (NeuMorphVariant::both);
    EXPECT_EQ (shown(), std::pair (false, false)) << "nothing shows while the owner is hidden";
    owner.setVisible (true);
    EXPECT_EQ (shown(), std::pair (true, true)) << "the request made while hidden";

    owner.selectNeuToDisplay (static_cast<NeuMorphVariant> (7));
    EXPECT_EQ (shown(), std::pair (false, false));

    Raised raised;
    stage.parent.addAndMakeVisible (raised);
    raised.selectNeuToDisplay (NeuMorphVariant::both);
    EXPECT_TRUE (raised.outerNeu->isVisible());
    EXPECT_EQ (raised.innerNeu, nullptr);
}

TEST (NeuMorph, AMoveAloneAlsoRendersAgainAfterTheDebounce)
{
    Stage stage;
    Raised owner;
    stage.parent.addAndMakeVisible (owner);
    owner.setBounds (50, 50, 100, 80);
    auto& sibling = *owner.outerNeu;
    const auto* first = identity (sibling.neuImage);

    owner.setTopLeftPosition (70, 60);
    EXPECT_EQ (sibling.getPosition(), juce::Point<int> (52, 42));
    EXPECT_TRUE (sibling.isTimerRunning());
    EXPECT_EQ (identity (sibling.neuImage), first);

    sibling.timerCallback();
    EXPECT_FALSE (sibling.isTimerRunning());
    EXPECT_NE (identity (sibling.neuImage), first);
}

TEST (NeuMorph, ABurstOfResizesShowsTheFirstSnapshotStretchedAndRendersOnceAfterIt)
{
    Stage stage;
    Raised owner;
    stage.parent.addAndMakeVisible (owner);
    owner.setBounds (50, 50, 100, 100);
    auto& sibling = *owner.outerNeu;
    ASSERT_EQ (sibling.getWidth(), 136);

    // A picture that is easy to find in the snapshot: the whole old image red.
    sibling.neuImage = juce::Image (juce::Image::ARGB, 136, 136, true);
    sibling.neuImage.clear (sibling.neuImage.getBounds(), juce::Colours::red);
    const auto* old = identity (sibling.neuImage);

    owner.setSize (236, 236); // sibling 272 wide; the snapshot shows the old image in its top-left 136 px
    const auto* snapshot = identity (sibling.resizeSnapshot);
    ASSERT_NE (snapshot, nullptr);
    EXPECT_EQ (sibling.resizeSnapshot.getWidth(), 272);

    owner.setSize (260, 260);
    owner.setSize (300, 300);
    EXPECT_EQ (identity (sibling.resizeSnapshot), snapshot) << "kept from the start of the burst";
    EXPECT_EQ (identity (sibling.neuImage), old) << "no render while resizes keep coming";
    EXPECT_TRUE (sibling.isTimerRunning());

    // Drawn stretched by 336 / 272: the red part now reaches 168 px.
    const auto pending = sibling.createComponentSnapshot (sibling.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (pending.getPixelAt (160, 160), juce::Colours::red);
    EXPECT_EQ (pending.getPixelAt (175, 175).getAlpha(), 0);

    sibling.timerCallback();
    EXPECT_NE (identity (sibling.neuImage), old);
    EXPECT_EQ (sibling.neuImage.getWidth(), 336);
    const auto settled = sibling.createComponentSnapshot (sibling.getLocalBounds(), true, 1.0f);
    EXPECT_NE (settled.getPixelAt (160, 160), juce::Colours::red);
}

TEST (NeuMorph, AnEmptySiblingRendersNothingUntilItHasASize)
{
    Stage stage;
    Pressed owner;
    stage.parent.addAndMakeVisible (owner);
    owner.setBounds (40, 40, 0, 60);
    EXPECT_FALSE (owner.innerNeu->neuImage.isValid());

    owner.setBounds (40, 40, 80, 60);
    EXPECT_FALSE (owner.innerNeu->isTimerRunning()) << "no picture yet: render at once";
    EXPECT_EQ (owner.innerNeu->neuImage.getBounds(), juce::Rectangle<int> (0, 0, 80, 60));

    owner.setBounds (40, 40, 80, 0);
    owner.innerNeu->timerCallback();
    EXPECT_FALSE (owner.innerNeu->neuImage.isValid());
}
