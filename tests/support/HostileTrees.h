#pragma once

#include <juce_core/juce_core.h>

#include <random>
#include <vector>

// Bytes that claim more than they hold, written with the framework's own encoder pieces.
struct HostileInput
{
    const char* what;
    juce::MemoryBlock bytes;
};

inline std::vector<HostileInput> hostileTreeInputs (const char* rootType)
{
    std::vector<HostileInput> inputs;

    const auto nodeStart = [] (juce::MemoryOutputStream& out, const char* type, int numProperties)
    {
        out.writeString (type);
        out.writeCompressedInt (numProperties);
    };

    {
        juce::MemoryOutputStream out;
        nodeStart (out, rootType, 0);
        out.writeCompressedInt (0x7fffffff);
        inputs.push_back ({ "child count 0x7fffffff", out.getMemoryBlock() });
    }
    {
        juce::MemoryOutputStream out;
        nodeStart (out, rootType, 1);
        out.writeString ("VALUE");
        out.writeCompressedInt (0x7fffffff); // a binary value of 2 GB
        out.writeByte (8);
        out.writeCompressedInt (0);
        inputs.push_back ({ "binary value declaring 2 GB", out.getMemoryBlock() });
    }
    {
        juce::MemoryOutputStream out;
        nodeStart (out, rootType, 0);
        out.writeCompressedInt (1);
        for (int i = 0; i < 100000; ++i)
        {
            nodeStart (out, "SNAPSHOT", 0);
            out.writeCompressedInt (1);
        }
        nodeStart (out, "PARAM", 0);
        out.writeCompressedInt (0);
        inputs.push_back ({ "100000 nesting levels", out.getMemoryBlock() });
    }
    {
        juce::MemoryOutputStream out;
        nodeStart (out, rootType, 0x7fffffff);
        inputs.push_back ({ "property count 0x7fffffff", out.getMemoryBlock() });
    }
    {
        std::mt19937 random (64);
        juce::MemoryBlock bytes (64);
        for (size_t i = 0; i < bytes.getSize(); ++i)
            bytes[(int) i] = (char) (random() & 0xff);
        inputs.push_back ({ "64 random bytes", bytes });
    }
    inputs.push_back ({ "10 MB of zeros", juce::MemoryBlock (10 * 1024 * 1024, true) });
    inputs.push_back ({ "the root type alone", juce::MemoryBlock (rootType, strlen (rootType) + 1) });

    return inputs;
}

// Values a reader may find where it expects a name or another text: each reads as no text at all. The
// framework's own text for a double goes through an int cast that is undefined for a NaN.
struct NonTextValue
{
    const char* what;
    juce::var value;
};

inline std::vector<NonTextValue> nonTextValues()
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    return { { "NaN", nan }, { "-NaN", -nan }, { "+inf", inf }, { "-inf", -inf }, { "1e300", 1e300 },
             { "-1e300", -1e300 }, { "int", 42 }, { "int64", (juce::int64) 1 << 40 }, { "bool", true },
             { "bytes", juce::var (juce::MemoryBlock ("NAME", 4)) } };
}

// Damaged copies for a reader: even-numbered ones are random bytes of random length, odd-numbered ones the
// valid bytes with a few bytes overwritten.
class DamagedInputs
{
public:
    DamagedInputs (juce::MemoryBlock validBytes, unsigned seed) : valid (std::move (validBytes)), random (seed) {}

    juce::MemoryBlock next()
    {
        std::uniform_int_distribution<int> byte (0, 255), length (1, 2048);
        juce::MemoryBlock bytes;

        if (count++ % 2 == 0)
        {
            bytes.setSize ((size_t) length (random));
            for (size_t i = 0; i < bytes.getSize(); ++i)
                bytes[(int) i] = (char) byte (random);
        }
        else
        {
            bytes = valid;
            for (int k = 0; k < 4; ++k)
                bytes[(int) (random() % bytes.getSize())] = (char) byte (random);
        }

        return bytes;
    }

private:
    const juce::MemoryBlock valid;
    std::mt19937 random;
    int count = 0;
};
