#pragma once

// The base of the objects that mirror a parameter of the hardware unit. A registry write whose source is one of
// them is a change made on the unit, which values derived in the plug-in must not follow.
class HwParameter
{
public:
    virtual ~HwParameter() = default;
};
