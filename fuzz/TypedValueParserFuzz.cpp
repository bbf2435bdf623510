#include "FuzzMain.h"
#include <gui/pages/ColourPageForms.h>
#include <gui/pages/PageForms.h>
#include <gui/pages/TypedValueParser.h>

#include <cmath>
#include <cstring>

namespace
{
const char* const units[] = { "", "dB", "Hz", "ms", "%", "BPM" };

struct Parsed
{
    bool accepted;
    juce::String text;
};

Parsed parse (const juce::String& typed, const char* unit)
{
    auto text = typed;
    const auto accepted = isFormattedToNumber (text, unit);

    // A rejected text is handed back untouched; an accepted one is a plain finite number.
    if (! accepted && text != typed)
        __builtin_trap();

    if (accepted && (! text.containsOnly ("0123456789+-.e") || ! std::isfinite (text.getDoubleValue())))
        __builtin_trap();

    return { accepted, text };
}

// Every form of the control pages turns any text into a finite value inside its range, or the current one.
void checkPageForms (const juce::String& typed, const char* unit)
{
    const auto inside = [] (double v, double lo, double hi)
    {
        if (! std::isfinite (v) || v < lo || v > hi)
            __builtin_trap();
    };

    const juce::NormalisableRange<double> ranges[] = { { 0.0, 20.0, 0.1 }, { -8.0, 8.0, 0.1 }, { 1.0, 2000.0, 1.0 },
                                                       { 20.0, 200.0, 10.0 }, { -10.0, 12.0, 0.1 }, { 0.0, 100.0, 5.0 } };
    for (const auto& range : ranges)
        inside (PageForms::valueFromText (typed, unit, range, range.start), range.start, range.end);

    namespace Release = PageForms::Release;
    const auto bpm = Release::bpmRange();
    if (const auto b = Release::bpmFromTypedBpm (typed, bpm))
        inside (*b, bpm.start, bpm.end);
    if (const auto b = Release::bpmFromTypedMs (typed, bpm))
        inside (*b, bpm.start, bpm.end);

    namespace Clipper = PageForms::Clipper;
    inside (Clipper::valueFromText (typed, 10.0), 0.0, 100.0);
    inside (Clipper::valueFromTimeText (typed, 10.0), 0.0, 100.0);
    inside (Clipper::valueFromPercentText (typed, 10.0), 1.0, 100.0);

    // The colour page's percent and frequency boxes.
    static const auto frequencies = colour_forms::frequencyList();
    inside (colour_forms::percentFromText (typed, 50.0), 0.0, 100.0);
    const auto index = colour_forms::frequencyIndexFromText (typed, 12.0, frequencies);
    inside (index, 0.0, 30.0);
    if (index != std::floor (index))
        __builtin_trap();
}

bool operator!= (const Parsed& a, const Parsed& b) { return a.accepted != b.accepted || (a.accepted && a.text != b.text); }
} // namespace

// The first byte picks the control's unit, the rest is what the user typed.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto* typedBytes = reinterpret_cast<const char*> (data + 1);
    const auto typedSize = size - 1;

    // A juce::String holds neither invalid UTF-8 nor a zero character.
    if (std::memchr (typedBytes, 0, typedSize) != nullptr || ! juce::CharPointer_UTF8::isValidString (typedBytes, (int) typedSize))
        return 0;

    const auto typed = juce::String::fromUTF8 (typedBytes, (int) typedSize);
    const auto* unit = units[data[0] % std::size (units)];
    const auto parsed = parse (typed, unit);
    checkPageForms (typed, unit);

    // Without a unit word, spaces and decimal commas are only ever layout.
    if (*unit == 0)
    {
        juce::String spaced;
        for (auto c = typed.getCharPointer(); ! c.isEmpty(); ++c)
            spaced << (spaced.isEmpty() ? "" : " ") << juce::String::charToString (*c);

        if (parse (spaced, unit) != parsed || parse (typed.replaceCharacter ('.', ','), unit) != parsed)
            __builtin_trap();
    }

    return 0;
}
