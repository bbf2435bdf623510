#pragma once

// Ordered listener lists without duplicates, as the registry and the editor base keep them.
namespace qf_listener_list
{
template <typename Listener>
void appendOnce (std::vector<Listener*>& list, Listener* listener)
{
    if (std::find (list.begin(), list.end(), listener) == list.end())
        list.push_back (listener);
}

template <typename Listener>
void removeAll (std::vector<Listener*>& list, Listener* listener)
{
    list.erase (std::remove (list.begin(), list.end(), listener), list.end());
}
} // namespace qf_listener_list
