#pragma once

#include <GuiTestKit.h>
#include <LinkForTests.h>

#include <core/PluginInstance.h>

// A real instance's registry for the meters-window panels, without a link.
class PanelFixture : public ::testing::Test
{
protected:
    ~PanelFixture() override { pumpMessages (2); }

    juce::var na (int id) const { return registry.getNonAutomatableParamValue (id); }
    void setNa (int id, juce::var v) { registry.setNonAutomatableParamValue (nullptr, id, v); }

    LinkForTests link { LinkForTests::noManager };
    std::unique_ptr<Varnel2PluginInstance> instance = std::make_unique<Varnel2PluginInstance>();
    Varnel2ParamsManager& registry = instance->varnelParamsManager;
};

// The items of a menu, as a test reads them.
struct MenuRow
{
    int id;
    std::string text;
    bool ticked;
    bool enabled;
    bool operator== (const MenuRow&) const = default;
};

inline std::vector<MenuRow> menuRows (const juce::PopupMenu& menu)
{
    std::vector<MenuRow> rows;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator || item.isSectionHeader)
            continue;
        rows.push_back ({ item.itemID, item.text.toStdString(), item.isTicked, item.isEnabled });
    }
    return rows;
}

inline void PrintTo (const MenuRow& r, std::ostream* os)
{
    *os << "{" << r.id << " \"" << r.text << "\" ticked=" << r.ticked << " enabled=" << r.enabled << "}";
}
