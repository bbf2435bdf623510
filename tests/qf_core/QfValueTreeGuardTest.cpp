#include <gtest/gtest.h>
#include <qf_core/include_qf_core.h>

#include <random>

namespace
{
juce::MemoryBlock serialise (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

// A tree of the shape the plug-in stores: nodes with int, int64, bool, double and string values.
juce::ValueTree sampleTree()
{
    juce::ValueTree root ("ROOT");
    for (int s = 0; s < 3; ++s)
    {
        juce::ValueTree snapshot ("SNAPSHOT");
        snapshot.setProperty ("SNAP_NO", s, nullptr);
        for (int p = 0; p < 4; ++p)
        {
            juce::ValueTree param ("PARAM");
            param.setProperty ("NAME", "P " + juce::String (p), nullptr);
            param.setProperty ("PARAM_ID", p, nullptr);
            param.setProperty ("VALUE", 0.25 * p, nullptr);
            snapshot.appendChild (param, nullptr);
        }
        root.appendChild (snapshot, nullptr);
    }
    juce::ValueTree settings ("SETTINGS");
    settings.setProperty ("FLAG", true, nullptr);
    settings.setProperty ("SERIAL", (juce::int64) 0x1234567890, nullptr);
    root.appendChild (settings, nullptr);
    return root;
}

// Raw encoder pieces for hand-made hostile inputs.
void writeNodeStart (juce::MemoryOutputStream& out, const char* type, int numProperties)
{
    out.writeString (type);
    out.writeCompressedInt (numProperties);
}
} // namespace

TEST (QfValueTreeGuard, ValidTreesAreReadWithTrailingBytesAllowed)
{
    auto bytes = serialise (sampleTree());
    EXPECT_TRUE (qf_value_tree_guard::read (bytes.getData(), bytes.getSize()).isEquivalentTo (sampleTree()));

    bytes.append ("\0\0\0\0", 4);
    EXPECT_TRUE (qf_value_tree_guard::read (bytes.getData(), bytes.getSize()).isEquivalentTo (sampleTree()));
}

TEST (QfValueTreeGuard, MalformedInputsAreRefused)
{
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
    };
    std::vector<Case> cases;

    {
        juce::MemoryOutputStream out;
        writeNodeStart (out, "ROOT", 0);
        out.writeCompressedInt (0x7fffffff); // children
        cases.push_back ({ "huge child count", out.getMemoryBlock() });
    }
    {
        juce::MemoryOutputStream out;
        writeNodeStart (out, "ROOT", 1);
        out.writeString ("DATA");
        out.writeCompressedInt (0x7fffffff); // a binary var declaring 2 GB
        out.writeByte (8);
        out.writeCompressedInt (0);
        cases.push_back ({ "binary var of 2 GB", out.getMemoryBlock() });
    }
    {
        juce::MemoryOutputStream out;
        for (int i = 0; i < 100000; ++i)
        {
            writeNodeStart (out, "N", 0);
            out.writeCompressedInt (1);
        }
        writeNodeStart (out, "N", 0);
        out.writeCompressedInt (0);
        cases.push_back ({ "100000 nesting levels", out.getMemoryBlock() });
    }
    {
        juce::MemoryOutputStream out;
        writeNodeStart (out, "ROOT", 0x7fffffff);
        cases.push_back ({ "huge property count", out.getMemoryBlock() });
    }
    {
        juce::MemoryOutputStream out;
        writeNodeStart (out, "ROOT", -3);
        out.writeCompressedInt (0);
        cases.push_back ({ "negative property count", out.getMemoryBlock() });
    }
    {
        juce::MemoryOutputStream out;
        writeNodeStart (out, "ROOT", 1);
        out.writeString ("ARRAY");
        out.writeCompressedInt (2);
        out.writeByte (7);
        out.writeCompressedInt (0x7fffffff);
        out.writeCompressedInt (0);
        cases.push_back ({ "array var", out.getMemoryBlock() });
    }
    {
        juce::MemoryOutputStream out;
        writeNodeStart (out, "ROOT", 1);
        out.writeString ("INT");
        out.writeCompressedInt (2); // an int needs four bytes after its marker
        out.writeByte (1);
        out.writeByte (0);
        out.writeCompressedInt (0);
        cases.push_back ({ "short int", out.getMemoryBlock() });
    }
    {
        juce::MemoryOutputStream out;
        out.writeString ("");
        out.writeCompressedInt (0);
        out.writeCompressedInt (0);
        cases.push_back ({ "empty type", out.getMemoryBlock() });
    }
    cases.push_back ({ "no bytes", juce::MemoryBlock() });
    cases.push_back ({ "no terminator", juce::MemoryBlock ("ROOT", 4) });
    {
        juce::MemoryBlock zeros (10 * 1024 * 1024, true);
        cases.push_back ({ "10 MB of zeros", zeros });
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (qf_value_tree_guard::isWellFormed (c.bytes.getData(), c.bytes.getSize()));
        EXPECT_FALSE (qf_value_tree_guard::read (c.bytes.getData(), c.bytes.getSize()).isValid());
    }
}

TEST (QfValueTreeGuard, EveryTruncationIsRefused)
{
    const auto bytes = serialise (sampleTree());
    for (size_t length = 0; length < bytes.getSize(); ++length)
    {
        SCOPED_TRACE (length);
        ASSERT_FALSE (qf_value_tree_guard::isWellFormed (bytes.getData(), length));
    }
}

TEST (QfValueTreeGuard, RandomBytesNeverCrashTheParser)
{
    std::mt19937 random (99);
    std::uniform_int_distribution<int> byte (0, 255), length (1, 512);
    const auto valid = serialise (sampleTree());

    for (int i = 0; i < 20000; ++i)
    {
        juce::MemoryBlock bytes;
        if (i % 2 == 0)
        {
            bytes.setSize ((size_t) length (random));
            for (size_t j = 0; j < bytes.getSize(); ++j)
                bytes[(int) j] = (char) byte (random);
        }
        else
        {
            // A valid tree with a few bytes flipped.
            bytes = valid;
            for (int k = 0; k < 3; ++k)
                bytes[(int) (random() % bytes.getSize())] = (char) byte (random);
        }
        qf_value_tree_guard::read (bytes.getData(), bytes.getSize());
    }
    SUCCEED();
}

TEST (QfValueTreeGuard, SizeAndDepthLimits)
{
    const auto bytes = serialise (sampleTree());
    EXPECT_FALSE (qf_value_tree_guard::isWellFormed (bytes.getData(), bytes.getSize(), { bytes.getSize() - 1, 8 }));
    EXPECT_TRUE (qf_value_tree_guard::isWellFormed (bytes.getData(), bytes.getSize(), { bytes.getSize(), 3 }));
    EXPECT_FALSE (qf_value_tree_guard::isWellFormed (bytes.getData(), bytes.getSize(), { bytes.getSize(), 2 }));
}
