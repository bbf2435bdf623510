#include <gui/pages/TypedValueParser.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// A row of "any" runs under every unit a control uses.
const char* const any = nullptr;
const char* const everyUnit[] = { "", "dB", "Hz", "ms", "%", "BPM" };

struct Row
{
    const char* unit;
    std::string typed; // UTF-8
    const char* written; // nullptr: rejected
    double value = 0.0;
};

std::vector<Row> rows()
{
    const std::string nines38 (38, '9');

    return {
        // Units and their shorthands.
        { any, "", nullptr },
        { "dB", "-3,5 dB", "-3.5", -3.5 },
        { "dB", "-6 DB", "-6", -6.0 },
        { "dB", "3b", "30", 30.0 },
        { "dB", "\t-3 dB\n", "-3", -3.0 },
        { "dB", "dB", nullptr },
        { "dB", "5 hz", nullptr },
        { "Hz", "2kHz", "2000", 2000.0 },
        { "Hz", "2 kHz", "2000", 2000.0 },
        { "Hz", "2 k Hz", nullptr },
        { "Hz", "2k", nullptr },
        { "Hz", "0.1khz", "100", 100.0 },
        { "Hz", "hz", nullptr },
        { "Hz", "2+3kHz", "5000.00", 5000.0 },
        { "ms", "1.5s", "1500", 1500.0 },
        { "ms", "250 MS", "250", 250.0 },
        { "ms", "ms", nullptr },
        { "ms", "s", nullptr },
        { "BPM", "120 bpm", "120", 120.0 },
        { "%", "50%", "50", 50.0 },
        { "", "50%", nullptr },
        { "dB", "50%", nullptr },

        // One operation.
        { any, "12+3", "15.00", 15.0 },
        { any, "12-3", "9.00", 9.0 },
        { any, "-12-3", "-15.00", -15.0 },
        { any, "2*-3", "-6.00", -6.0 },
        { any, "10/4", "2.50", 2.5 },
        { any, "10:4", "2.50", 2.5 },
        { any, "5/-2", "-2.50", -2.5 },
        { any, "5-", "5.00", 5.0 },
        { any, "5*", "0.00", 0.0 },
        { any, "1.5+2.5", "4.00", 4.0 },
        { any, "1.5-2.5", "-1.00", -1.0 },
        { any, "/5", "0", 0.0 },
        { any, "*5", "0", 0.0 },
        { any, "+5", "5", 5.0 },
        { any, "-.5", "-0.5", -0.5 },
        { any, "5.", "5", 5.0 },
        { any, "1234567", "1.23457e+06", 1234570.0 },

        // More than one operator, division by zero, malformed operands.
        { any, "2+3*4", nullptr },
        { any, "1+2+3", nullptr },
        { any, "/5+3", nullptr },
        { any, "5/0", nullptr },
        { any, "5/", nullptr },
        { any, "5:0", nullptr },
        { any, "0/0", nullptr },
        { any, "5/-0", nullptr },
        { any, "1.2+3.4.5", nullptr },
        { any, "1.2.3", nullptr },
        { any, "1++2", nullptr },
        { any, "1**2", nullptr },
        { any, "--1", nullptr },
        { any, "1--2", nullptr },
        { any, "5*-", nullptr },
        { any, "2*+3", nullptr },

        // No digit at all.
        { any, " ", nullptr },
        { any, " \t\n ", nullptr },
        { any, ".", nullptr },
        { any, "-", nullptr },
        { any, "+", nullptr },
        { any, "-.", nullptr },
        { any, "/", nullptr },

        // Not numbers here.
        { any, "abc", nullptr },
        { any, "NaN", nullptr },
        { any, "nan", nullptr },
        { any, "inf", nullptr },
        { any, "-inf", nullptr },
        { any, "Infinity", nullptr },
        { any, "1e3", nullptr },
        { any, "0x10", nullptr },
        { any, "\xc2\xbd", nullptr }, // one half
        { any, "\xef\xbc\x91\xef\xbc\x92", nullptr }, // full-width 12
        { any, "\xd9\xa1\xd9\xa2", nullptr }, // Arabic-Indic 12
        { any, "\xe2\x88\x92" "3", nullptr }, // Unicode minus
        { any, "1\t2", nullptr },

        // Decimal commas and digit groups.
        { any, "1,000", "1", 1.0 },
        { any, "1.000,5", nullptr },
        { any, "1 000", "1000", 1000.0 },
        { any, "2,5*2", "5.00", 5.0 },

        // Beyond single precision.
        { any, nines38, "1e+38", 1e38 },
        { any, nines38 + "0", nullptr },
        { any, "340282350000000000000000000000000000000*10", nullptr },
        { any, "3" + std::string (38, '0') + "+3" + std::string (38, '0'), nullptr },
        { any, std::string (100000, '7'), nullptr },
        { any, "0." + std::string (60, '0') + "1", "0", 0.0 },
        { any, "1/0." + std::string (60, '0') + "1", nullptr },
    };
}

void checkEveryRow()
{
    for (const auto& row : rows())
    {
        for (const auto* unit : everyUnit)
        {
            if (row.unit != any && juce::String (row.unit) != unit)
                continue;

            SCOPED_TRACE ("\"" + row.typed.substr (0, 60) + "\" with unit \"" + unit + "\"");
            const auto typed = juce::String::fromUTF8 (row.typed.data(), (int) row.typed.size());
            auto text = typed;

            if (row.written == nullptr)
            {
                EXPECT_FALSE (isFormattedToNumber (text, unit)) << text;
                EXPECT_EQ (text, typed);
                continue;
            }

            ASSERT_TRUE (isFormattedToNumber (text, unit));
            EXPECT_EQ (text, row.written);
            EXPECT_TRUE (std::isfinite (text.getDoubleValue()));
            EXPECT_EQ (text.getDoubleValue(), row.value);
        }
    }
}

// Sets LC_NUMERIC for the scope, as a host in a decimal-comma country may have done.
class ScopedNumericLocale
{
public:
    explicit ScopedNumericLocale (const char* name) : previous (std::setlocale (LC_NUMERIC, nullptr))
    {
        set = std::setlocale (LC_NUMERIC, name) != nullptr;
    }

    ~ScopedNumericLocale() { std::setlocale (LC_NUMERIC, previous.c_str()); }

    bool set = false;

private:
    const std::string previous;
};
} // namespace

TEST (TypedValueParserTest, EveryTypedTextGivesItsNumberOrIsRejected)
{
    checkEveryRow();
}

TEST (TypedValueParserTest, ADecimalCommaLocaleChangesNothing)
{
    const ScopedNumericLocale german ("de_DE.UTF-8");
    if (! german.set)
        GTEST_SKIP() << "The de_DE.UTF-8 locale is not installed (scripts/test.sh generates it with localedef)";

    ASSERT_STREQ (std::localeconv()->decimal_point, ",");
    checkEveryRow();
}
