// Lists the limiter units attached by USB, with their serial numbers, through the plug-in's own link code.
//   qf_hid_list [milliseconds to wait, default 1500]
#include <hardware/HidManager.h>

#include <hidapi.h>

#include <iostream>
#include <unistd.h>

namespace
{
const char* describe (int status)
{
    switch (status)
    {
        case Varnel2HidManager::statusFree: return "free";
        case Varnel2HidManager::statusOpen: return "open";
        default: return "busy";
    }
}

void listDeviceNodes()
{
    auto* list = hid_enumerate (Varnel2HidManager::unitVendorId, Varnel2HidManager::unitProductId);

    for (auto* info = list; info != nullptr; info = info->next)
    {
        const auto path = juce::String (info->path);
        const auto readable = access (info->path, R_OK | W_OK) == 0;
        std::cout << "  " << path << (readable ? "" : "  (no read/write permission: install the udev rule, see README)")
                  << "\n";
    }

    if (list == nullptr)
        std::cout << "  none\n";

    hid_free_enumeration (list);
}
} // namespace

int main (int argc, char** argv)
{
    const auto waitMs = argc > 1 ? juce::jlimit (100, 60000, juce::String (argv[1]).getIntValue()) : 1500;
    juce::ScopedJuceInitialiser_GUI framework;

    std::cout << "Units with USB id " << juce::String::toHexString ((int) Varnel2HidManager::unitVendorId).paddedLeft ('0', 4)
              << ":" << juce::String::toHexString ((int) Varnel2HidManager::unitProductId).paddedLeft ('0', 4) << "\n";
    std::cout << "HID device nodes:\n";
    listDeviceNodes();

    Varnel2HidManager manager;
    const auto end = juce::Time::getMillisecondCounterHiRes() + waitMs;

    // Wait for the list to settle and every serial number to be read, or for the time to run out.
    for (;;)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        const auto rows = manager.getConnectionList();
        const auto settled = ! rows->empty() && std::all_of (rows->begin(), rows->end(), [] (const auto& row)
        {
            return row.serialNumber >= 0 && row.status == Varnel2HidManager::statusFree;
        });

        if (settled || juce::Time::getMillisecondCounterHiRes() > end)
            break;
    }

    const auto rows = manager.getConnectionList();
    std::cout << "Units listed by the link: " << rows->size() << "\n";

    for (size_t i = 0; i < rows->size(); ++i)
    {
        const auto& row = (*rows)[i];
        std::cout << "  #" << i << "  serial " << (row.serialNumber >= 0 ? juce::String (row.serialNumber) : juce::String ("unread"))
                  << "  " << describe (row.status) << "\n";
    }

    return 0;
}
