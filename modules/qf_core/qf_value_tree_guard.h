#pragma once

// The framework's binary tree reader trusts the counts it reads (it reserves storage by them and recurses
// without limit), so bytes from outside (host state, preset files, settings) are walked here first, without
// allocating, and parsed only when they are well formed.
namespace qf_value_tree_guard
{
struct Limits
{
    size_t maxBytes = 4 * 1024 * 1024;
    int maxDepth = 8;
};

// True when the bytes start with one complete tree whose counts fit in the bytes left, whose nesting stays
// within the limit and whose property values are plain ints, 64-bit ints, bools, doubles or strings.
// Bytes after the tree are allowed.
bool isWellFormed (const void* data, size_t numBytes, Limits limits = {});

// The tree, or an invalid tree when the bytes are not well formed.
juce::ValueTree read (const void* data, size_t numBytes, Limits limits = {});
} // namespace qf_value_tree_guard
