#pragma once

#include <qf_core/include_qf_core.h>

// The two hover texts of a limiter meter panel, written to the hint text straight: each one once when the
// pointer comes into its zone and cleared once when it leaves, however many moves lie between.
class MeterHints
{
public:
    explicit MeterHints (QfParamsManager& registryToWrite) : registry (registryToWrite) {}

    void showClipDiodeHint (bool show);
    void showMeterHint (bool show);

    bool clipHintShown = false, meterHintShown = false;

    static constexpr auto meterHintText = "Level meters and threshold marker. For more settings use right click.";
    static constexpr auto clipHintText = "Clipping indicators, click to reset. Watch to not over clip the input "
                                         "(clipped output is normal when you use the clipper).";

private:
    void show (bool show, bool& shown, bool& other, const char* text);

    QfParamsManager& registry;
};
