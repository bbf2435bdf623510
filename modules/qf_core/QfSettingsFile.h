#pragma once

// The per-user settings of the process: one tree of named values in one file under the user's application
// data folder, "Quillfen/QF_<tree type>.qfs", rewritten after each change and once more at shut-down.
// One instance per process, shared by every plug-in instance. Message thread only.
class QfSettingsFile : public juce::AsyncUpdater,
                       private juce::DeletedAtShutdown
{
public:
    ~QfSettingsFile() override;

    static juce::File getFileForTreeType (const juce::String& treeType);

    // Fixes the file for this tree type and loads it, or creates it with a bare root at once.
    void init (const juce::String& treeType);
    void loadSettings();

    // Reloads the file first, so another instance's change is seen.
    juce::var getValue (const juce::Identifier& key, const juce::var& defaultValue);
    // Sets the property and requests one asynchronous write for all changes made until then.
    void setValue (const juce::Identifier& key, const juce::var& value);

    void handleAsyncUpdate() override;

    const juce::File& getFile() const noexcept { return file; }
    const juce::ValueTree& getTree() const noexcept { return tree; }

    JUCE_DECLARE_SINGLETON (QfSettingsFile, false)

private:
    QfSettingsFile() = default;

    // The new content goes to a sibling first and is moved over the old file only when written in full.
    bool write();
    void startFreshTree();

    juce::File file;
    juce::ValueTree tree;
    juce::String treeType;
    bool lastWriteFailed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfSettingsFile)
};
