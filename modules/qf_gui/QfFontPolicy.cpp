namespace
{
struct FontPolicyState
{
    std::unique_ptr<QfFontPolicyLookAndFeel> lookAndFeel;
    int holders = 0;
};

FontPolicyState& fontPolicyState()
{
    static FontPolicyState state;
    return state;
}
} // namespace

QfFontPolicy::QfFontPolicy()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    auto& state = fontPolicyState();

    if (state.holders++ == 0)
    {
        state.lookAndFeel = std::make_unique<QfFontPolicyLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (state.lookAndFeel.get());
        // Faces the framework resolved before are forgotten, the default font's included.
        juce::Typeface::clearTypefaceCache();
    }
}

QfFontPolicy::~QfFontPolicy()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    auto& state = fontPolicyState();

    if (--state.holders > 0)
        return;

    if (&juce::LookAndFeel::getDefaultLookAndFeel() == state.lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    // No cached font may keep a face of the policy alive after it.
    juce::Typeface::clearTypefaceCache();
    state.lookAndFeel.reset();
}

QfFontPolicyLookAndFeel* QfFontPolicy::getInstalled() noexcept
{
    return fontPolicyState().lookAndFeel.get();
}

int QfFontPolicy::getNumHolders() noexcept
{
    return fontPolicyState().holders;
}
