#pragma once

// Holds the font policy: while at least one holder lives (the editor, the meters window, a test program, the
// gallery), a QfFontPolicyLookAndFeel is the framework's default look-and-feel; the last holder to go removes
// it. The only look that is ever made the default. Message thread only.
class QfFontPolicy
{
public:
    QfFontPolicy();
    ~QfFontPolicy();

    // The installed policy while any holder lives, else null.
    static QfFontPolicyLookAndFeel* getInstalled() noexcept;
    static int getNumHolders() noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE (QfFontPolicy)
};
