#include "UndoManager.h"
#include "ParamsManager.h"

Varnel2UndoManager::Varnel2UndoManager (Varnel2ParamsManager& registryIn)
    : registry (registryIn),
      clock ([] { return juce::Time::getMillisecondCounter(); }),
      lastChangeTime (clock()),
      states (1)
{
    states.front().fill (0.0f);
}

void Varnel2UndoManager::setClock (Clock newClock)
{
    clock = std::move (newClock);
    lastChangeTime = clock();
}

void Varnel2UndoManager::setInitialValue (int id, float value)
{
    if (juce::isPositiveAndBelow (id, ParamData::numAutomatableParams))
        states.front()[(size_t) id] = value;
}

void Varnel2UndoManager::paramValueChanged (int id, float value)
{
    if (juce::isPositiveAndBelow (id, ParamData::numAutomatableParams))
        states[(size_t) currentIndex][(size_t) id] = value;
}

void Varnel2UndoManager::paramGestureChanged (int, bool starting)
{
    if (suspended)
        return;

    const auto now = clock();

    // Unsigned difference: right across the counter's wrap-around.
    if (gestureDepth == 0 && (juce::uint32) (now - lastChangeTime) > (juce::uint32) minimumSpacingMs)
    {
        states.erase (states.begin() + currentIndex + 1, states.end());

        const bool full = (int) states.size() >= maximumStates;
        const State current = states[(size_t) currentIndex];
        states.push_back (current);
        ++currentIndex;

        if (full)
        {
            states.erase (states.begin());
            --currentIndex;
        }
    }

    lastChangeTime = now;
    gestureDepth = juce::jmax (0, gestureDepth + (starting ? 1 : -1));
    publishAvailability();
}

void Varnel2UndoManager::undo()
{
    if (currentIndex == 0)
        return;

    suspended = true;
    --currentIndex;
    applyState (states[(size_t) currentIndex]);
    suspended = false;
    publishAvailability();
}

void Varnel2UndoManager::redo()
{
    if (currentIndex + 1 >= (int) states.size())
        return;

    suspended = true;
    ++currentIndex;
    applyState (states[(size_t) currentIndex]);
    suspended = false;
    publishAvailability();
}

void Varnel2UndoManager::applyState (const State& stateIn)
{
    // A copy: every write below lands in the current state as well.
    const State state = stateIn;
    const Varnel2ParamsManager::WholesaleReplacement replacement (registry,
                                                                  Varnel2ParamsManager::WholesaleReplacement::leaveHardwareLink,
                                                                  Varnel2ParamsManager::WholesaleReplacement::suspendColourLink);

    for (int id = 0; id < ParamData::numAutomatableParams; ++id)
        if (registry.getParamValue (id) != state[(size_t) id])
            registry.applyWithGesture (id, state[(size_t) id]);
}

void Varnel2UndoManager::publishAvailability()
{
    registry.setNonAutomatableParamValue (nullptr, ParamData::canUndo, currentIndex > 0);
    registry.setNonAutomatableParamValue (nullptr, ParamData::canRedo, currentIndex + 1 < (int) states.size());
}
