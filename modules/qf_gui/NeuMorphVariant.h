#pragma once

// Which neumorphic shading a control shows: raised (outer), pressed (inner) or both.
enum class NeuMorphVariant : int
{
    none = 0,
    outer = 1,
    inner = 2,
    both = 3
};
