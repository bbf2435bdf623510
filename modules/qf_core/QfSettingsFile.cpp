JUCE_IMPLEMENT_SINGLETON (QfSettingsFile)

namespace
{
// A settings file holds a handful of values; anything far larger is not ours.
constexpr juce::int64 maxSettingsFileBytes = 1024 * 1024;
} // namespace

QfSettingsFile::~QfSettingsFile()
{
    if (file != juce::File() && file.existsAsFile())
        write();

    clearSingletonInstance();
    cancelPendingUpdate();
}

juce::File QfSettingsFile::getFileForTreeType (const juce::String& type)
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Quillfen")
        .getChildFile ("QF_" + type + ".qfs");
}

void QfSettingsFile::init (const juce::String& type)
{
    // A change still waiting belongs to the file it was made for.
    handleUpdateNowIfNeeded();

    treeType = type;
    file = getFileForTreeType (type);
    lastWriteFailed = false;

    if (file.existsAsFile())
    {
        loadSettings();
        return;
    }

    file.getParentDirectory().createDirectory();
    startFreshTree();
    lastWriteFailed = ! write();
}

void QfSettingsFile::startFreshTree()
{
    tree = juce::ValueTree (juce::Identifier (treeType.isNotEmpty() ? treeType : juce::String ("Settings")));
}

void QfSettingsFile::loadSettings()
{
    if (file == juce::File())
        return;

    // Reading must not lose a change whose write is still waiting, nor one that could not be written: then the
    // tree in memory is the only place that holds it.
    handleUpdateNowIfNeeded();

    if (lastWriteFailed)
        return;

    juce::FileInputStream in (file);

    if (! in.openedOk())
    {
        // Unreadable: keep what is in memory, so changes are still remembered for this process.
        if (! tree.isValid())
            startFreshTree();
        return;
    }

    juce::MemoryBlock bytes;

    if (in.getTotalLength() <= maxSettingsFileBytes)
        in.readIntoMemoryBlock (bytes);

    auto loaded = qf_value_tree_guard::read (bytes.getData(), bytes.getSize());

    // Empty, damaged or foreign content gives a fresh root, so the next change is written and remembered.
    if (loaded.isValid() && loaded.getType().toString() == treeType)
        tree = loaded;
    else
        startFreshTree();
}

juce::var QfSettingsFile::getValue (const juce::Identifier& key, const juce::var& defaultValue)
{
    loadSettings();
    return tree.hasProperty (key) ? tree.getProperty (key) : defaultValue;
}

void QfSettingsFile::setValue (const juce::Identifier& key, const juce::var& value)
{
    if (file == juce::File())
        return;

    tree.setProperty (key, value, nullptr);
    triggerAsyncUpdate();
}

void QfSettingsFile::handleAsyncUpdate()
{
    lastWriteFailed = ! write();
}

bool QfSettingsFile::write()
{
    if (file == juce::File())
        return false;

    juce::MemoryOutputStream bytes;
    tree.writeToStream (bytes);

    const juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    const auto& sibling = temporary.getFile();

    {
        juce::FileOutputStream out (sibling, 32768);

        if (! out.openedOk() || ! out.write (bytes.getData(), bytes.getDataSize()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    // A short write (a full disk, a size limit) shows only in the length.
    if (sibling.getSize() != (juce::int64) bytes.getDataSize())
        return false;

    // rename() swaps the file in one step: a reader sees the old content or the new, never none.
    return std::rename (sibling.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0;
}
