#pragma once

// A point whose two coordinates may have different types, e.g. a whole pixel column and a float level.
template <typename XType, typename YType>
struct qf_Point
{
    XType x {};
    YType y {};
};
