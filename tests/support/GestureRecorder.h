#pragma once

#include <qf_core/include_qf_core.h>

#include <string>

// Listens to the real registry and keeps one ordered log of what the controls do to it: the begin, set and end
// of automatable ids, with the source the registry reports, and the writes of non-automatable ids. The registry
// notifies a gesture only at its outermost begin and end, exactly what the host sees. It does not report the
// source of a non-automatable write, only that the recorder heard it (so the source was not the recorder); a
// test that must show a write reached a particular listener registers that listener too.
class GestureRecorder : private QfParamsManager::AutomatableParamListener,
                        private QfParamsManager::NonAutomatableParamListener
{
public:
    enum class Kind
    {
        begin,
        set,
        end,
        write
    };

    struct Entry
    {
        Kind kind;
        int id;
        juce::var value;
        const void* source = nullptr;
    };

    // Every id of the registry unless lists are given.
    explicit GestureRecorder (QfParamsManager& registryToWatch, std::vector<int> automatableIds = { -1 },
                              std::vector<int> nonAutomatableIds = { -1 })
        : registry (registryToWatch)
    {
        const auto all = [] (std::vector<int>& ids, int count)
        {
            if (ids.size() == 1 && ids.front() == -1)
            {
                ids.clear();
                for (int id = 0; id < count; ++id)
                    ids.push_back (id);
            }
        };

        all (automatableIds, registry.getNumAutomatableParams());
        all (nonAutomatableIds, registry.getNumNonAutomatableParams());
        watchedAutomatable = automatableIds;
        watchedNonAutomatable = nonAutomatableIds;

        for (auto id : watchedAutomatable)
            registry.addParamListener (this, id, QfParamsManager::noInitialCallback);
        for (auto id : watchedNonAutomatable)
            registry.addNonAutomatableParamListener (this, id, QfParamsManager::noInitialCallback);
    }

    ~GestureRecorder() override
    {
        for (auto id : watchedAutomatable)
            registry.removeParamListener (this, id);
        for (auto id : watchedNonAutomatable)
            registry.removeNonAutomatableParamListener (this, id);
    }

    void clear() { log.clear(); }

    // The log as text lines: "begin P5", "set P5 = 0.5", "end P5", "NA51 = 5".
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const auto& e : log)
            out.push_back (describe (e));
        return out;
    }

    // Only the entries of one automatable id, as lines.
    std::vector<std::string> linesOf (int automatableId) const
    {
        std::vector<std::string> out;
        for (const auto& e : log)
            if (e.kind != Kind::write && e.id == automatableId)
                out.push_back (describe (e));
        return out;
    }

    // Only the writes of one non-automatable id, as lines.
    std::vector<std::string> writesOf (int nonAutomatableId) const
    {
        std::vector<std::string> out;
        for (const auto& e : log)
            if (e.kind == Kind::write && e.id == nonAutomatableId)
                out.push_back (describe (e));
        return out;
    }

    static std::string describe (const Entry& e)
    {
        switch (e.kind)
        {
            case Kind::begin:
                return "begin P" + std::to_string (e.id);
            case Kind::end:
                return "end P" + std::to_string (e.id);
            case Kind::set:
                return "set P" + std::to_string (e.id) + " = " + juce::String ((float) (double) e.value).toStdString();
            case Kind::write:
                break;
        }
        return "NA" + std::to_string (e.id) + " = " + e.value.toString().toStdString();
    }

    std::vector<Entry> log;

private:
    void paramValueChanged (QfParamsManager::AutomatableParamListener* source, int id, float value) override
    {
        log.push_back ({ Kind::set, id, value, source });
    }

    void paramGestureChanged (QfParamsManager::AutomatableParamListener* source, int id, bool starting) override
    {
        log.push_back ({ starting ? Kind::begin : Kind::end, id, {}, source });
    }

    void nonAutomatableParamValueChanged (int id, juce::var value) override { log.push_back ({ Kind::write, id, value, nullptr }); }

    QfParamsManager& registry;
    std::vector<int> watchedAutomatable, watchedNonAutomatable;
};
