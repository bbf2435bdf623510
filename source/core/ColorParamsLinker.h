#pragma once

#include "DeferredParamLinker.h"

// Keeps the two colour channels equal while they are linked: with the M/S matrix off, or with COLOR LINK M/S
// on. A change of a colour parameter of one channel is copied to its partner of the other; when the link is
// established, the selected channel (NA 12) is copied over the other.
//
// A copy reads its source when it is delivered. Writes that set both channels at once (recall, restore, undo,
// paste, reset) suspend the linker; clearing the suspension only re-evaluates the link, it copies nothing.
class ColorParamsLinker : public DeferredParamLinker
{
public:
    struct Partners
    {
        int channel1, channel2;
    };

    // In the order in which a newly established link copies them.
    static const std::array<Partners, 9> partners;

    explicit ColorParamsLinker (QfParamsManager& registry);
    ~ColorParamsLinker() override;

    using DeferredParamLinker::paramGestureChanged;
    using DeferredParamLinker::paramValueChanged;
    void paramValueChanged (AutomatableParamListener* source, int id, float value) override;
    void paramGestureChanged (AutomatableParamListener* source, int id, bool starting) override;

    void copyValuesAfterLinked();

    void setSuspended (bool shouldBeSuspended);
    bool isSuspended() const noexcept { return suspended.load(); }

    // The colour parameter of the other channel, or -1 for an id that is not a colour parameter.
    static int partnerOf (int id);
    bool channelsShouldBeLinked() const;

    std::atomic<bool> linked { false };

protected:
    std::optional<float> resolveValue (int targetId, double carried) override;

private:
    std::atomic<bool> suspended { false };
};
