#include "Gallery.h"

#include <EditorFixture.h>

#include <gui/widgets/VN2_CanvasButton.h>
#include <gui/widgets/VN2_Component.h>

namespace
{
// Part of the editor at a design rectangle, at the rig's UI scale, one pixel per editor pixel.
juce::Image editorArea (EditorRig& rig, juce::Rectangle<float> design)
{
    return rig.editor->createComponentSnapshot (rig.scaled (design), true, 1.0f);
}

} // namespace

QF_GALLERY_PAGE (raised_panel)
{
    for (auto scale : { 0.5f, 1.0f, 2.0f })
    {
        EditorRig rig (scale);
        VN2_Component panel ("panel");
        rig.hold (panel, { 60.0f, 80.0f, 300.0f, 200.0f });
        out.saveImage ("ui_scale_" + juce::String (scale, 1), editorArea (rig, { 30.0f, 50.0f, 360.0f, 260.0f }));
    }
}

QF_GALLERY_PAGE (canvas_button)
{
    EditorRig rig (1.0f);
    VN2_CanvasButton off ("off"), on ("on"), disabled ("disabled");
    rig.hold (off, { 40.0f, 80.0f, 200.0f, 140.0f });
    rig.hold (on, { 280.0f, 80.0f, 200.0f, 140.0f });
    on.setToggleState (true, juce::dontSendNotification);

    // Disabled as the editor disables a section: through a disabled holder, which the outline lies in too.
    juce::Component holder;
    rig.hold (holder, { 500.0f, 60.0f, 240.0f, 180.0f });
    holder.addAndMakeVisible (disabled);
    disabled.setBounds (20, 20, 200, 140);
    disabled.setToggleState (true, juce::dontSendNotification);
    holder.setEnabled (false);

    // Twice: the first picture lets each button choose its shading as it paints.
    editorArea (rig, { 10.0f, 50.0f, 740.0f, 200.0f });
    out.saveImage ("off_on_disabled", editorArea (rig, { 10.0f, 50.0f, 740.0f, 200.0f }));
}
