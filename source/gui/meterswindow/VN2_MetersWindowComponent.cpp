/*
 * Hosts one meter page chosen by the windowMeterType value and rebuilds it whenever the registry
 * reports a new type. The type button opens a popup whose choice is written back to the registry,
 * so the page is rebuilt only through the listener path. The windowMeterShowRemote value shows or
 * hides the type button and the red corner mark; while they are hidden this component listens to
 * clicks anywhere in the page, and a click the page does not keep for itself sets the value back
 * to true. Every layout publishes width / 800 as windowMeterSizeScale, and the destructor reports
 * the window closed.
 */
#include "VN2_MetersWindowComponent.h"
#include "VN2_KMeter.h"
#include "VN2_LimiterMeter.h"
#include "VN2_LufsMeter.h"
#include "VN2_RtaMeter.h"
#include "VN2_VScope.h"
#include "VN2_VuMeter.h"

#include <gui/look/Palettes.h>

namespace
{
// shortText names the type button; menuText labels the popup item.
struct TypeTexts
{
    const char* shortText;
    const char* menuText;
};

// Indexed by type number, in the same order as the cases of createPage; the menu item id of an
// entry is its index plus one.
constexpr TypeTexts typeTexts[VN2_MetersWindowComponent::numTypes] = {
    { "LIMITER", "LIMITER - Peak, Rms, GR and Clipper" },
    { "LUFS", "LUFS - Loudness measurements" },
    { "VU1", "VU1 - Volume Unit Meter (light)" },
    { "VU2", "VU2 - Volume Unit Meter (dark)" },
    { "dBFS", "dBFS - digital full-scale meter" },
    { "PPM", "PPM - Peak Programme Meter" },
    { "K-METER", "K-Meter - Bob Katz metering system" },
    { "RTA", "RTA - Spectrum analyser" },
    { "V-SCOPE", "V-Scope - Vectorscope & phase" },
};

// The valid types are 0 to 8; anything else gets empty texts, no page and is ignored by buildPage.
bool isType (int t) { return t >= 0 && t < VN2_MetersWindowComponent::numTypes; }
} // namespace

void VN2_MetersWindowComponent::writeIfChanged (Varnel2ParamsManager& registry, int id, const juce::var& value)
{
    // equalsWithSameType also counts a change of var type as a change, so a double over a stored
    // int of the same number is still written.
    if (! registry.getNonAutomatableParamValue (id).equalsWithSameType (value))
        registry.setNonAutomatableParamValue (nullptr, id, value);
}

VN2_MetersWindowComponent::VN2_MetersWindowComponent (Varnel2PluginInstance& owner, Varnel2ParamsManager& params)
    : instance (owner),
      registry (params)
{
    setWantsKeyboardFocus (false);
    setFocusContainerType (FocusContainerType::focusContainer);
    setAlwaysOnTop (true);

    typeButton.onClick = [this] { openTypesMenu(); };
    addAndMakeVisible (typeButton);

    registry.addNonAutomatableParamListener (this, ParamData::windowMeterType, QfParamsManager::initialCallback);
    registry.addNonAutomatableParamListener (this, ParamData::windowMeterShowRemote, QfParamsManager::initialCallback);
}

VN2_MetersWindowComponent::~VN2_MetersWindowComponent()
{
    // The popup may outlive this component: its look (a member) is detached and every menu
    // dismissed before the member is destroyed.
    if (typeMenu != nullptr)
    {
        typeMenu->setLookAndFeel (nullptr);
        juce::PopupMenu::dismissAllActiveMenus();
    }

    // Runs on any destruction of the content, so every way the window ends reports it closed.
    registry.setNonAutomatableParamValue (this, ParamData::windowMeterOpened, false);
    // Listeners are removed in the reverse order of their registration.
    registry.removeNonAutomatableParamListener (this, ParamData::windowMeterShowRemote);
    registry.removeNonAutomatableParamListener (this, ParamData::windowMeterType);
}

juce::String VN2_MetersWindowComponent::shortTextForType (int type)
{
    return isType (type) ? typeTexts[type].shortText : "";
}

juce::String VN2_MetersWindowComponent::menuTextForType (int type)
{
    return isType (type) ? typeTexts[type].menuText : "";
}

std::unique_ptr<juce::Component> VN2_MetersWindowComponent::createPage (int type, Varnel2PluginInstance& instance,
                                                                        Varnel2ParamsManager& registry)
{
    switch (type)
    {
        // Every valid type has a case; only an out-of-range type gives a null page.
        case 0: return std::make_unique<VN2_LimiterMeter> (instance, registry);
        case 1: return std::make_unique<VN2_LufsMeter> (instance, registry);
        case 2: return std::make_unique<VN2d_VU1_meter> (instance, registry);
        case 3: return std::make_unique<VN2d_VU2_meter> (instance, registry);
        case 4: return std::make_unique<VN2d_dBFS_meter> (instance, registry);
        case 5: return std::make_unique<VN2d_PPM_meter> (instance, registry);
        case 6: return std::make_unique<VN2_KMeter> (instance, registry);
        case 7: return std::make_unique<VN2_RtaMeter> (instance, registry);
        case 8: return std::make_unique<VN2_VScope> (instance, registry);
        default: return {};
    }
}

//==============================================================================
void VN2_MetersWindowComponent::nonAutomatableParamValueChanged (int id, juce::var value)
{
    // Other ids are ignored; the type arrives as an int and the overlay flag as a bool.
    if (id == ParamData::windowMeterType)
        buildPage ((int) value);
    else if (id == ParamData::windowMeterShowRemote)
        showOverlay ((bool) value);
}

void VN2_MetersWindowComponent::buildPage (int type)
{
    // An invalid type keeps the current page and currentType unchanged.
    if (! isType (type))
        return;

    if (page != nullptr)
    {
        // The old page is hidden and detached before it is destroyed, so it is never destroyed
        // while still a child.
        page->setVisible (false);
        removeChildComponent (page.get());
        page.reset();
    }

    // For example, type 6 names the button "K-METER".
    typeButton.setName (shortTextForType (type));
    page = createPage (type, instance, registry);
    // currentType drives the menu's tick and the RTA check in keepsItsOwnClick.
    currentType = type;

    if (page != nullptr)
    {
        page->setFocusContainerType (FocusContainerType::focusContainer);
        addAndMakeVisible (*page);

        // With the overlay hidden, only a click into the page can bring it back: listen from the start.
        if (! (bool) registry.getNonAutomatableParamValue (ParamData::windowMeterShowRemote))
            page->addMouseListener (this, true);
    }

    // Lays the new page out at full size; the scale write is skipped if unchanged.
    resized();

    typeButton.setVisible (true);
    // The new page was added after the button, so the button is raised back in front.
    bringTypeButtonToFront();
    repaint();
}

void VN2_MetersWindowComponent::showOverlay (bool show)
{
    // paintOverChildren draws the corner mark only while the button is visible, hence the repaint
    // below.
    typeButton.setVisible (show);

    if (page != nullptr)
    {
        // Listening with nested children included catches clicks on any part of the page; once the
        // overlay is back, page clicks go only to the page.
        if (show)
            page->removeMouseListener (this);
        else
            page->addMouseListener (this, true);
    }

    repaint();
}

void VN2_MetersWindowComponent::bringTypeButtonToFront()
{
    // Turning the flag off and on again brings the button in front of the other always-on-top
    // children, such as a page that sets the flag on itself.
    typeButton.setAlwaysOnTop (false);
    typeButton.setAlwaysOnTop (true);
}

bool VN2_MetersWindowComponent::keepsItsOwnClick (const juce::MouseEvent& e) const
{
    // Only the RTA page, type 7, keeps any clicks.
    auto* rta = currentType == 7 ? dynamic_cast<VN2_RtaMeter*> (page.get()) : nullptr;
    if (rta == nullptr)
        return false;

    // The analyser's inner area and the eye tab handle their own clicks. Both are compared on screen, where the
    // view is drawn scaled.
    const auto p = e.getEventRelativeTo (rta).getPosition();
    // Clicks within 20 pixels of the view's edge, or 10 of the tab's, still bring the overlay
    // back; at scale 1 with the view at (15, 95, 770, 370) only x from 35 to 764 is kept.
    return rta->analyserView.getBoundsInParent().reduced (20).contains (p)
        || rta->eyeTab.getBoundsInParent().reduced (10).contains (p);
}

void VN2_MetersWindowComponent::mouseDown (const juce::MouseEvent& e)
{
    // Page clicks reach here only while listening; with the overlay shown nothing is done.
    if ((bool) registry.getNonAutomatableParamValue (ParamData::windowMeterShowRemote))
        return;

    if (keepsItsOwnClick (e))
        return;

    // The write comes back through the listener, which shows the overlay and stops listening to
    // the page.
    registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterShowRemote, true);
}

//==============================================================================
void VN2_MetersWindowComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    // A layout at zero width or height publishes no scale of zero.
    if (w < 1 || h < 1)
        return;

    // For example, a width of 1200 gives a scale of 1.5.
    const auto scale = (float) w / designWidth;
    writeIfChanged (registry, ParamData::windowMeterSizeScale, (double) scale);

    if (page != nullptr)
        page->setBounds (0, 0, w, h);

    typeButton.setBounds (17, 17, 90, 60);
    // The transform also scales the position: at 1.5 the button sits at (25.5, 25.5) and is 135 by
    // 90.
    typeButton.setTransform (juce::AffineTransform::scale (scale));

    const auto fw = (float) w, fh = (float) h;
    cornerPath.clear();
    cornerPath.setUsingNonZeroWinding (true);
    // The triangle stays 15 pixels, whatever the scale, in the bottom-right corner.
    cornerPath.addTriangle (fw, fh, fw - 15.0f, fh, fw, fh - 15.0f);
}

void VN2_MetersWindowComponent::paint (juce::Graphics& g)
{
    g.fillAll (VN2d::Colours::background);
}

void VN2_MetersWindowComponent::paintOverChildren (juce::Graphics& g)
{
    // Marks the corner that resizes the window.
    if (typeButton.isVisible())
    {
        g.setColour (juce::Colours::red);
        g.fillPath (cornerPath);
    }
}

//==============================================================================
juce::PopupMenu VN2_MetersWindowComponent::buildTypesMenu() const
{
    juce::PopupMenu menu;
    for (int t = 0; t < numTypes; ++t)
        menu.addItem (t + 1, menuTextForType (t), true, t == currentType);
    return menu;
}

void VN2_MetersWindowComponent::applyTypesMenuResult (juce::Component::SafePointer<VN2_MetersWindowComponent> content,
                                                      int result)
{
    // A dismissed menu or a content already gone does nothing; the type written comes back through
    // the listener, which builds the page.
    if (content != nullptr && result > 0)
        content->registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterType, result - 1);
}

void VN2_MetersWindowComponent::openTypesMenu()
{
    // Kept as a member so the destructor can detach its look; each opening replaces the previous
    // menu.
    typeMenu = std::make_unique<juce::PopupMenu> (buildTypesMenu());
    typeMenu->setLookAndFeel (&menuLook);

    // The asynchronous call-back may run after the content is deleted; the SafePointer then reads
    // null.
    juce::Component::SafePointer<VN2_MetersWindowComponent> self (this);
    typeMenu->showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&typeButton),
                             [self] (int result) { applyTypesMenuResult (self, result); });
}
