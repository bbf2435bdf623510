#pragma once

// A plain pair of coordinates, for records that drivers write at every frame.
template <typename T>
struct Struct_2D
{
    T x {};
    T y {};
};
