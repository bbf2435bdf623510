QfAnimatorComposer::QfAnimatorComposer (QfVBlankComponentAnimator::FrameSourceFactory frameSourceFactory,
                                        QfVBlankComponentAnimator::Clock clock)
    : animator (std::move (frameSourceFactory), std::move (clock))
{
    animator.addActionListener (this);
}

QfAnimatorComposer::~QfAnimatorComposer()
{
    animator.removeActionListener (this);
    onEndCallbacks.clear();
    onStartCallbacks.clear();
    sequences.clear();
}

void QfAnimatorComposer::addAnimationSequence (const AnimationSequence& sequence, int id)
{
    if (auto old = sequences.find (id); old != sequences.end())
    {
        onStartCallbacks.erase (old->second.name);
        onEndCallbacks.erase (old->second.name);
        sequences.erase (old);
    }

    sequences.emplace (id, sequence);
    onStartCallbacks.emplace (sequence.name, [] {});
    onEndCallbacks.emplace (sequence.name, [] {});
}

void QfAnimatorComposer::setOnStartSequenceCallback (int id, std::function<void()> callback)
{
    const auto stored = sequences.find (id);

    if (stored == sequences.end() || callback == nullptr)
        return;

    onStartCallbacks[stored->second.name] = std::move (callback);
}

void QfAnimatorComposer::startAnimationSequence (int id)
{
    const auto stored = sequences.find (id);
    animator.startAnimationSequence (stored != sequences.end() ? stored->second : AnimationSequence());
}

void QfAnimatorComposer::actionListenerCallback (const juce::String& message)
{
    using A = QfVBlankComponentAnimator;
    const juce::String* kinds[] = { &A::animationStartMessage,         &A::animationEndMessage,
                                    &A::animationCancelledMessage,     &A::animationAllCancelledMessage,
                                    &A::animationSequenceStartMessage, &A::animationSequenceEndMessage };

    const auto kind = std::find_if (std::begin (kinds), std::end (kinds),
                                    [&message] (const juce::String* k) { return message.startsWith (*k); });

    if (kind == std::end (kinds))
        return;

    std::map<juce::String, std::function<void()>>* callbacks = nullptr;

    if (*kind == &A::animationSequenceStartMessage)
        callbacks = &onStartCallbacks;
    else if (*kind == &A::animationSequenceEndMessage)
        callbacks = &onEndCallbacks;

    for (const auto& [id, sequence] : sequences)
    {
        if (! message.endsWith (sequence.name))
            continue;

        if (callbacks != nullptr)
        {
            // A copy: the callback may store sequences again and so replace its own entry.
            if (const auto entry = callbacks->find (sequence.name); entry != callbacks->end() && entry->second != nullptr)
            {
                const auto callback = entry->second;
                callback();
            }
        }

        return;
    }
}
