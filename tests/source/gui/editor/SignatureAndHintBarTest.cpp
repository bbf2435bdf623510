#include "GuiFixture.h"

#include <ComponentRender.h>
#include <MouseDriver.h>

#include <optional>

using namespace ParamData;

using SignatureTest = GuiFixture;

TEST_F (SignatureTest, LogoAndCaptionFollowTheEditorWidth)
{
    auto& e = openEditor();
    auto& signature = e.signature;

    struct Case
    {
        int width, height;
        juce::Rectangle<int> block, logo, caption;
        float fontHeight;
    };

    for (const auto& c : { Case { 985, 545, { 20, 469, 180, 58 }, { 0, 0, 180, 40 }, { 0, 43, 180, 17 }, 12.0f },
                           Case { 1400, 775, { 28, 667, 256, 82 }, { 0, 0, 256, 57 }, { 0, 61, 256, 24 }, 12.0f * 1400.0f / 985.0f } })
    {
        SCOPED_TRACE (c.width);
        e.setSize (c.width, c.height);
        EXPECT_EQ (signature.getBounds(), c.block);
        EXPECT_EQ (signature.logo.getBounds(), c.logo);
        EXPECT_EQ (signature.caption.getBounds(), c.caption);
        EXPECT_NEAR (signature.caption.getFont().getHeight(), c.fontHeight, 1.0e-3f);
        EXPECT_TRUE (signature.caption.getFont().isBold());
    }

    EXPECT_EQ (signature.caption.getText(), "VARNEL v1.0.6");
    EXPECT_EQ (signature.caption.getText(), Varnel2AudioProcessorEditor::signatureFor (JucePlugin_VersionString));
    EXPECT_FALSE (signature.caption.isEditableOnSingleClick() || signature.caption.isEditableOnDoubleClick());

    // The word-mark fills the logo's box, in the logo colour.
    const auto picture = qf_test::render (signature.logo);
    const auto ink = picture.inkBounds (signature.logo.getLocalBounds().toFloat(), juce::Colours::transparentBlack, 100);
    EXPECT_GT (ink.getWidth(), (float) signature.logo.getWidth() - 3.0f);
    EXPECT_NEAR (ink.getHeight(), 256.0f * 23.024f / 104.244f, 3.0f);
    EXPECT_NEAR (QfLogoComponent::getLogoPath().getBounds().getWidth(), 104.244f, 1.0e-3f);
    EXPECT_NEAR (QfLogoComponent::getLogoPath().getBounds().getHeight(), 23.024f, 1.0e-3f);

    // Clicks go through to the editor below.
    e.setVisible (true);
    EXPECT_EQ (e.getComponentAt (signature.getBounds().getCentre()), &e);
}

TEST_F (SignatureTest, OutsideAnEditorTheScaleIsOne)
{
    juce::Component holder;
    VN2_Signature signature;
    holder.addAndMakeVisible (signature);
    signature.setBounds (0, 0, 256, 82);

    EXPECT_FLOAT_EQ (signature.scale, 1.0f);
    EXPECT_EQ (signature.logo.getBounds(), juce::Rectangle<int> (0, 0, 256, 57));
    EXPECT_EQ (signature.caption.getBounds(), juce::Rectangle<int> (0, 60, 256, 17));
}

using HintBarTest = GuiFixture;

TEST_F (HintBarTest, IdsBecomeTheirTexts)
{
    auto& e = openEditor();

    struct Case
    {
        int naId;
        int value;
        float msEngage;
        juce::String text;
    };

    const juce::String link = "<b>LINK MS:</b> You can treat mid/side simultaneously (linked) or separately (unlinked).";
    const Case cases[] = {
        { automatableParamId, 5, 0, "<b>INPUT:</b> Sets the amount of signal entering the threshold of the limiter and then the clipper." },
        { automatableParamId, 1, 0, "<b>ENGAGE:</b>Engages the limiter. When limiter is not engaged, it's in true bypass." },
        { automatableParamId, 9, 0, "<b>RELEASE:</b> Sets the relelase time of the limiter." },
        { automatableParamId, 10, 0, "<b>IREL:</b> Turns on the inteligent release mode." },
        { automatableParamId, 20, 0, "<b>HARD CLIP:</b> Tuns on the hard clipper. Can be used as a ceiling on the output." },
        { automatableParamId, 23, 0, "<b>ODD A:</b> Turns on the odd A harmonics generator." },
        { automatableParamId, 26, 0, "<b>ODD/EVEN:</b> Switches the harmonic generator between odds or even harmonics." },
        { automatableParamId, 36, 0, "<b>DRIVE:</b> Regulates the saturation of the color." },
        { automatableParamId, 31, 0, "<b>FREQUENCY:</b> Regulates the area the color will be the most prominent." },
        { automatableParamId, 38, 0, "<b>MIX:</b> Regulates the amount of color introduced to the mix." },
        { automatableParamId, 39, 0, link + " <i>Engage MS for enable LINK MS !!!</i>" },
        { automatableParamId, 39, 1, link },
        { automatableParamId, 0, 0, "" },
        { automatableParamId, 40, 0, "" },
        { automatableParamId, -1, 0, "" },
        { nonAutomatableParamId, 8, 0, "<b>LINK:</b> Links the input to the output (but not the output to the input) for comparable level of processed/unprocessed signal." },
        { nonAutomatableParamId, 12, 0, "<b>MID/SIDE:</b> Select the channel (mid or side) on which you want to mess with harmonics. <i>Engage MS and disengage LINK MS to enable.</i>" },
        { nonAutomatableParamId, 13, 0, "<b>FOCUS:</b> Lets you audit mid or side signal (depending on the choice above). <i>Engage MS and disengage LINK MS to enable.</i>" },
        { nonAutomatableParamId, 45, 0, "" },
        { nonAutomatableParamId, -1, 0, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("NA " + juce::String (c.naId) + " = " + juce::String (c.value));
        registry.setNonAutomatableParamValue (nullptr, hintDescription, "something before");
        registry.setParamValue (nullptr, msMatrixEngage, c.msEngage);
        registry.setNonAutomatableParamValue (nullptr, c.naId, c.value);
        EXPECT_EQ (na (hintDescription).toString(), c.text);
        EXPECT_EQ (e.hintBar.getTextArea().editor.getText(), c.text);
    }
}

TEST_F (HintBarTest, ShowsTheHoveredControlAndTextsWrittenByOthers)
{
    auto& e = openEditor();
    registry.setNonAutomatableParamValue (nullptr, hintsVisible, true);
    ASSERT_TRUE (e.hintBar.isVisible());

    MouseDriver mouse (e.clipperButton.powerButton);
    mouse.enter (mouse.centre());
    EXPECT_EQ (e.hintBar.getTextArea().editor.getText(), "<b>CLIPPER:</b> Turns on the clipper.");
    mouse.exit (mouse.centre());
    EXPECT_EQ (e.hintBar.getTextArea().editor.getText(), "");

    // Shown as written, the markup taking no room: the bold title draws ink, the tags none of their own.
    const juce::String text = "<b>METERS:</b> plain words";
    registry.setNonAutomatableParamValue (nullptr, hintDescription, text);
    EXPECT_EQ (e.hintBar.getTextArea().editor.getText(), text);
    const auto picture = qf_test::render (e.hintBar);
    EXPECT_FALSE (picture.inkBounds (e.hintBar.getLocalBounds().toFloat(), juce::Colours::black, 60).isEmpty());

    const auto fonts = QfFormattedText::computeCharacterFonts (text, e.hintBar.getTextArea().startTokens, e.hintBar.getTextArea().endTokens);
    EXPECT_EQ (fonts.front(), QfFormattedText::tokenFont);
    EXPECT_NE (fonts[3], fonts.back()) << "the title and the words are set in different faces";
}

TEST_F (HintBarTest, DestructionLeavesNoListenerAndNoTranslation)
{
    // Built in storage that outlives it, so the registry can be asked about that address afterwards.
    std::optional<VN2_HintBar> bar;
    bar.emplace (registry);
    const QfParamsManager::NonAutomatableParamListener* const asListener = &*bar;
    for (const int id : { hintDescription, automatableParamId, nonAutomatableParamId })
        ASSERT_TRUE (registry.isNonAutomatableParamListener (asListener, id)) << id;

    registry.setNonAutomatableParamValue (nullptr, automatableParamId, 5);
    const auto lastHint = na (hintDescription).toString();
    ASSERT_FALSE (lastHint.isEmpty());

    bar.reset();

    for (const int id : { hintDescription, automatableParamId, nonAutomatableParamId })
        EXPECT_FALSE (registry.isNonAutomatableParamListener (asListener, id)) << id;
    EXPECT_EQ (na (hintDescription).toString(), lastHint) << "going away writes nothing";

    // Hovering after the bar went translates nothing: no one turns ids into texts any more.
    registry.setNonAutomatableParamValue (nullptr, automatableParamId, 9);
    registry.setNonAutomatableParamValue (nullptr, nonAutomatableParamId, 8);
    EXPECT_EQ (na (hintDescription).toString(), lastHint);
}
