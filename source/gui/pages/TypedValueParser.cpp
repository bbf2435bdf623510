#include "TypedValueParser.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace
{
// Removes the unit word, or the shorthand of a multiple of it, from the end of the text and returns the
// factor that brings the number to the control's unit. A lone "k" is no unit: only "khz" is.
float removeUnit (juce::String& text, juce::String unit)
{
    unit = unit.toLowerCase();
    text = text.toLowerCase().trim();

    const auto removeLast = [&text] (int characters, float factor)
    {
        text = text.dropLastCharacters (characters);
        return factor;
    };

    if (text.endsWith (unit))
    {
        text = text.dropLastCharacters (unit.length());
        return unit == "hz" && text.endsWithChar ('k') ? removeLast (1, 1000.0f) : 1.0f;
    }

    if (unit == "ms" && text.endsWithChar ('s'))
        return removeLast (1, 1000.0f);

    if (unit == "db" && text.endsWithChar ('b'))
        return removeLast (1, 10.0f);

    return 1.0f;
}

struct Result
{
    float value;
    bool operation;
};

// One pass over the normalised text: [sign] number [operator [-] number]. Anything left over (a second
// operator, a second point, a letter, any non-ASCII byte) rejects the whole text.
class Scanner
{
public:
    explicit Scanner (std::string_view textToRead) : text (textToRead) {}

    std::optional<Result> evaluate (float multiplier)
    {
        // An operator with nothing before it has always read as 0; what follows must still be a number.
        if (next() == '*' || next() == '/' || next() == ':')
        {
            ++position;
            if (! readNumber (false, true) || ! atEnd())
                return std::nullopt;
            return Result { 0.0f, false };
        }

        const auto left = readNumber (true, true);
        if (! left)
            return std::nullopt;

        if (atEnd())
            return Result { multiplier * *left, false };

        const auto op = text[position++];
        if (std::string_view ("*/:+-").find (op) == std::string_view::npos)
            return std::nullopt;

        // "5-" is 5: an operand left out reads 0, but never as a divisor.
        auto right = 0.0f;
        if (! atEnd())
        {
            const auto read = readNumber (false, op != '-');
            if (! read || ! atEnd())
                return std::nullopt;
            right = *read;
        }

        switch (op)
        {
            case '/':
            case ':':
                if (right == 0.0f)
                    return std::nullopt;
                return Result { multiplier * *left / right, true };
            case '*': return Result { multiplier * *left * right, true };
            case '+': return Result { multiplier * (*left + right), true };
            default: return Result { multiplier * (*left - right), true };
        }
    }

private:
    bool atEnd() const { return position == text.size(); }
    char next() const { return atEnd() ? '\0' : text[position]; }

    // Digits with at most one point and at least one digit, in single precision.
    std::optional<float> readNumber (bool plusAllowed, bool minusAllowed)
    {
        auto negative = false;
        if ((next() == '+' && plusAllowed) || (next() == '-' && minusAllowed))
            negative = text[position++] == '-';

        const auto start = position;
        auto point = false, digits = false, wholePartAboveZero = false;
        for (; ! atEnd(); ++position)
        {
            const auto c = text[position];
            if (c >= '0' && c <= '9')
            {
                digits = true;
                wholePartAboveZero = wholePartAboveZero || (! point && c != '0');
            }
            else if (c == '.' && ! point)
            {
                point = true;
            }
            else
            {
                break;
            }
        }

        if (! digits)
            return std::nullopt;

        auto value = 0.0f;
        const auto [end, error] = std::from_chars (text.data() + start, text.data() + position, value, std::chars_format::fixed);
        if (end != text.data() + position)
            return std::nullopt;

        // Out of range is too large when there is a whole part, else too small: that reads as 0.
        if (error == std::errc::result_out_of_range && ! wholePartAboveZero)
            value = 0.0f;
        else if (error != std::errc())
            return std::nullopt;

        return negative ? -value : value;
    }

    std::string_view text;
    size_t position = 0;
};
} // namespace

bool isFormattedToNumber (juce::String& text, juce::String unit)
{
    if (text.isEmpty())
        return false;

    auto normalised = text;
    const auto multiplier = unit.isEmpty() ? 1.0f : removeUnit (normalised, unit);
    normalised = normalised.trim().replaceCharacter (',', '.').removeCharacters (" ");

    const auto result = Scanner ({ normalised.toRawUTF8(), normalised.getNumBytesAsUTF8() }).evaluate (multiplier);
    if (! result || ! std::isfinite (result->value))
        return false;

    char written[64];
    const auto [end, error] = result->operation
                                  ? std::to_chars (std::begin (written), std::end (written), (double) result->value, std::chars_format::fixed, 2)
                                  : std::to_chars (std::begin (written), std::end (written), (double) result->value, std::chars_format::general, 6);
    if (error != std::errc())
        return false;

    text = juce::String (written, (size_t) (end - written));
    return true;
}
