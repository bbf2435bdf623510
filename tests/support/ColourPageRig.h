#pragma once

#include "ColourEngineRig.h"

#include <gui/pages/VN2_ColorContent.h>

// The colour page as the editor builds it, on an engine the test steps, at scale 1 and shown.
struct ColourPageRig : ColourEngineRig
{
    explicit ColourPageRig (bool readyBeforePage = false)
    {
        set (ParamData::processorReadyToPlay, readyBeforePage);
        page = std::make_unique<VN2_ColorContent> (registry, engine);
        auto source = std::make_unique<ManualFrameSource>();
        frames = source.get();
        page->feed.startup.setFrameSource (std::move (source));
        page->feed.startup.setClock (clock.function());
        page->setName ("COLOUR CONTENT");
        page->setVisible (true);
        page->setBounds (0, 0, 746, 345);
        engine.timerCallback();
    }

    ~ColourPageRig() { page.reset(); }

    void setParam (int id, float value) { registry.setParamValue (nullptr, id, value); }

    // P 2, P 39 and NA 12 at once.
    void select (bool ms, bool link, int selected)
    {
        setParam (ParamData::msMatrixEngage, ms ? 1.0f : 0.0f);
        setParam (ParamData::colorLinkMS, link ? 1.0f : 0.0f);
        set (ParamData::selectedColor, selected);
    }

    VN2_ColorContent& p() { return *page; }

    std::unique_ptr<VN2_ColorContent> page;
    ManualFrameSource* frames = nullptr;
};
