#pragma once

#include "ParameterTools.h"

class Varnel2ParamsManager;

// An undo history of the 40 automatable values as whole states. A gesture that starts after a quiet time opens
// a new entry; gestures that overlap or follow each other closely fall into one. The current state always
// mirrors the registry. Keeps NA 4 "CAN UNDO" and NA 5 "CAN REDO" up to date. Message thread only.
class Varnel2UndoManager : public QfParamsManager::AutomatableParamListener
{
public:
    using State = std::array<float, ParamData::numAutomatableParams>;
    // A monotonic millisecond counter that may wrap around.
    using Clock = std::function<juce::uint32()>;

    explicit Varnel2UndoManager (Varnel2ParamsManager& registry);

    using AutomatableParamListener::paramGestureChanged;
    using AutomatableParamListener::paramValueChanged;
    void paramValueChanged (int id, float value) override;
    void paramGestureChanged (int id, bool starting) override;

    void undo();
    void redo();

    // The value of an id in the first state, while the registry is being built.
    void setInitialValue (int id, float value);
    // Replaces the clock; the quiet time counts from now.
    void setClock (Clock newClock);

    int getCurrentIndex() const noexcept { return currentIndex; }
    int getNumStates() const noexcept { return (int) states.size(); }
    const State& getState (int index) const { return states[(size_t) index]; }

    const int minimumSpacingMs = 500;
    const int maximumStates = 33;

private:
    void applyState (const State& state);
    void publishAvailability();

    Varnel2ParamsManager& registry;
    Clock clock;
    int gestureDepth = 0;
    bool suspended = false;
    int currentIndex = 0;
    juce::uint32 lastChangeTime;
    std::vector<State> states;

    JUCE_DECLARE_NON_COPYABLE (Varnel2UndoManager)
};
