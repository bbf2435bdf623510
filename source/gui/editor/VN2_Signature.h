#pragma once

#include "QfLogoComponent.h"

// The title block in the editor's lower left corner: the maker's logo with the product's name and version
// below. It takes no mouse input: clicks reach what lies below.
class VN2_Signature : public juce::Component
{
public:
    VN2_Signature();

    void resized() override;

    static juce::String captionFor (const juce::String& version) { return "VARNEL v" + version; }

    float scale = 1.0f;
    QfLogoComponent logo;
    juce::Label caption;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_Signature)
};
