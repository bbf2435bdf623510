HidDevice::HidDevice (juce::uint64 deviceId, HidBackend::DeviceRef deviceRef) : id (deviceId)
{
    devStruct.deviceRef = deviceRef;
}

bool HidDevice::requestState (State from, State to) noexcept
{
    int expected = from;
    return state.compare_exchange_strong (expected, to);
}

bool HidDevice::hasListener (const Listener* listener) const
{
    return std::find (listeners.begin(), listeners.end(), listener) != listeners.end();
}
