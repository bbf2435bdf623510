#include <gtest/gtest.h>
#include "MessagePump.h"
#include "TemporaryHome.h"

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
const juce::Identifier hints ("HINTS_VISIBLE"), offset ("OUT_GAIN_OFFSET");

juce::ValueTree readTree (const juce::File& f)
{
    juce::MemoryBlock bytes;
    f.loadFileAsData (bytes);
    return juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
}

juce::MemoryBlock treeBytes (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

class QfSettingsFileTest : public ::testing::Test
{
protected:
    TemporaryHome home;
    QfSettingsFile& settings = *QfSettingsFile::getInstance();
    const juce::File file = home.settingsFile();
};

// Makes writing into a folder fail for the life of the object, also for root, which ignores permissions: the
// folder loses its write permission and the file size limit drops to one byte.
class UnwritableFolder
{
public:
    explicit UnwritableFolder (const juce::File& f) : folder (f)
    {
        ::chmod (folder.getFullPathName().toRawUTF8(), 0555);
        ::getrlimit (RLIMIT_FSIZE, &previousLimit);
        auto limit = previousLimit;
        limit.rlim_cur = 1;
        ::setrlimit (RLIMIT_FSIZE, &limit);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    }

    ~UnwritableFolder()
    {
        ::setrlimit (RLIMIT_FSIZE, &previousLimit);
        std::signal (SIGXFSZ, previousHandler);
        ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    }

private:
    juce::File folder;
    rlimit previousLimit {};
    void (*previousHandler) (int) = nullptr;
};
} // namespace

TEST_F (QfSettingsFileTest, FirstRunCreatesTheFileWithABareRootAtOnce)
{
    ASSERT_FALSE (file.exists());
    settings.init ("Varnel_2_0");

    EXPECT_EQ (settings.getFile(), file);
    ASSERT_TRUE (file.existsAsFile());
    const auto tree = readTree (file);
    EXPECT_EQ (tree.getType().toString(), "Varnel_2_0");
    EXPECT_EQ (tree.getNumProperties(), 0);
    EXPECT_EQ (tree.getNumChildren(), 0);
    EXPECT_EQ ((double) settings.getValue (offset, 1.5), 1.5);
}

TEST_F (QfSettingsFileTest, ChangesAreWrittenOnALaterTurnAndCoalesce)
{
    settings.init ("Varnel_2_0");
    settings.setValue (hints, true);
    settings.setValue (offset, 2.0);
    settings.setValue (hints, false);

    EXPECT_EQ (readTree (file).getNumProperties(), 0) << "not written before the message thread runs";
    pumpMessages (2);

    const auto tree = readTree (file);
    EXPECT_EQ (tree.getNumProperties(), 2);
    EXPECT_TRUE (tree.getProperty (hints).equalsWithSameType (false));
    EXPECT_TRUE (tree.getProperty (offset).equalsWithSameType (2.0));

    // Another instance's init reloads the same file.
    settings.init ("Varnel_2_0");
    EXPECT_TRUE (settings.getValue (offset, 0.0).equalsWithSameType (2.0));
}

TEST_F (QfSettingsFileTest, AReloadKeepsAChangeWhoseWriteIsStillWaiting)
{
    settings.init ("Varnel_2_0");
    settings.setValue (offset, 3.0);

    // getValue reloads the file: the waiting change is written first, not lost.
    EXPECT_FALSE ((bool) settings.getValue (hints, false));
    EXPECT_EQ ((double) settings.getValue (offset, 0.0), 3.0);
    EXPECT_EQ ((double) readTree (file).getProperty (offset), 3.0);

    settings.setValue (hints, true);
    settings.init ("Varnel_2_0");
    EXPECT_TRUE ((bool) settings.getValue (hints, false));
}

TEST_F (QfSettingsFileTest, DamagedFileStartsAFreshRootAndTheNextChangeIsRemembered)
{
    juce::ValueTree foreign ("SomethingElse");
    foreign.setProperty (offset, 5.0, nullptr);
    auto valid = treeBytes (juce::ValueTree ("Varnel_2_0").setProperty (offset, 4.0, nullptr));

    const std::vector<std::pair<const char*, juce::MemoryBlock>> contents {
        { "zero bytes", {} },
        { "not a tree", juce::MemoryBlock ("\xff\xfe garbage", 10) },
        { "a tree of another type", treeBytes (foreign) },
        { "a truncated tree", juce::MemoryBlock (valid.getData(), valid.getSize() - 3) },
    };

    for (const auto& [name, bytes] : contents)
    {
        SCOPED_TRACE (name);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

        settings.init ("Varnel_2_0");
        EXPECT_EQ ((double) settings.getValue (offset, -1.0), -1.0);

        settings.setValue (offset, 2.5);
        pumpMessages (2);
        settings.init ("Varnel_2_0");
        EXPECT_EQ ((double) settings.getValue (offset, -1.0), 2.5);
        EXPECT_EQ (readTree (file).getType().toString(), "Varnel_2_0");
    }
}

TEST_F (QfSettingsFileTest, AFailedWriteKeepsTheOldFileAndTheChangeInMemory)
{
    settings.init ("Varnel_2_0");
    settings.setValue (offset, 1.0);
    pumpMessages (2);
    juce::MemoryBlock before;
    ASSERT_TRUE (file.loadFileAsData (before));

    {
        const UnwritableFolder unwritable (file.getParentDirectory());
        settings.setValue (offset, 2.0);
        pumpMessages (2);
    }

    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (after, before);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, ".*"), 0) << "no temporary file left";

    // The change lives on in memory, and reaches the file with the next write that succeeds.
    EXPECT_EQ ((double) settings.getValue (offset, 0.0), 2.0);
    settings.setValue (hints, true);
    pumpMessages (2);
    EXPECT_EQ ((double) readTree (file).getProperty (offset), 2.0);
}
