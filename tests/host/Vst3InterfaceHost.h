#pragma once

// A host that drives the built bundle's VST3 interfaces itself, call by call, where the framework's hosting would
// choose the order and the thread: the order of Steinberg's own hosting and validator is what the tests need.

#include "PluginHost.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <dlfcn.h>
#include <mutex>

namespace vst3_host
{
using namespace Steinberg;

// One interface of ours handed to the plug-in. The test owns it: the plug-in's counting never deletes it.
template <typename Interface>
class Handed : public Interface
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        if (FUnknownPrivate::iidEqual (iid, Interface::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
        {
            addRef();
            *object = static_cast<Interface*> (this);
            return kResultOk;
        }

        *object = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override { return --references; }

private:
    std::atomic<uint32> references { 1 };
};

class HostApplication : public Handed<Vst::IHostApplication>
{
public:
    tresult PLUGIN_API getName (Vst::String128 name) override
    {
        const char16_t text[] = u"QF test host";
        std::copy (std::begin (text), std::end (text), name);
        return kResultOk;
    }

    tresult PLUGIN_API createInstance (TUID, TUID, void** object) override
    {
        *object = nullptr;
        return kNotImplemented;
    }
};

// What the edit controller reports, with the calls that came after the test said the controller was gone.
class EditRecorder : public Handed<Vst::IComponentHandler>
{
public:
    struct Edit
    {
        char kind; // 'b'egin, 'p'erform, 'e'nd, 'r'estart
        Vst::ParamID id;
    };

    tresult PLUGIN_API beginEdit (Vst::ParamID id) override { return record ('b', id); }
    tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue) override { return record ('p', id); }
    tresult PLUGIN_API endEdit (Vst::ParamID id) override { return record ('e', id); }
    tresult PLUGIN_API restartComponent (int32) override { return record ('r', 0); }

    // Called on the calling thread before each call is recorded: a host's handler that takes a lock of its own.
    std::function<void()> onCall;

    void controllerGone() { gone = true; }
    int callsAfterTheControllerWent() const { return late.load(); }

    std::vector<Edit> edits() const
    {
        const std::lock_guard lock (mutex);
        return recorded;
    }

private:
    tresult record (char kind, Vst::ParamID id)
    {
        if (onCall != nullptr)
            onCall();

        if (gone.load())
            ++late;

        const std::lock_guard lock (mutex);
        recorded.push_back ({ kind, id });
        return kResultOk;
    }

    mutable std::mutex mutex;
    std::vector<Edit> recorded;
    std::atomic<bool> gone { false };
    std::atomic<int> late { 0 };
};

class ValueQueue : public Handed<Vst::IParamValueQueue>
{
public:
    ValueQueue (Vst::ParamID idIn, Vst::ParamValue value) : id (idIn), point (value) {}

    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return 1; }

    tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value) override
    {
        if (index != 0)
            return kInvalidArgument;

        sampleOffset = 0;
        value = point;
        return kResultOk;
    }

    tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32&) override { return kResultFalse; }

private:
    Vst::ParamID id;
    Vst::ParamValue point;
};

// One block's parameter changes: a value per parameter at the block's start.
class BlockChanges : public Handed<Vst::IParameterChanges>
{
public:
    void add (Vst::ParamID id, Vst::ParamValue value) { queues.push_back (std::make_unique<ValueQueue> (id, value)); }

    int32 PLUGIN_API getParameterCount() override { return (int32) queues.size(); }

    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return juce::isPositiveAndBelow (index, (int32) queues.size()) ? queues[(size_t) index].get() : nullptr;
    }

    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32&) override { return nullptr; }

private:
    std::vector<std::unique_ptr<ValueQueue>> queues;
};

// The bytes a component saves, for reading the plug-in's own values.
class BytesStream : public Handed<IBStream>
{
public:
    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const auto count = (int32) std::min<size_t> ((size_t) std::max (0, numBytes), bytes.getSize() - position);
        std::memcpy (buffer, static_cast<const char*> (bytes.getData()) + position, (size_t) count);
        position += (size_t) count;
        if (numBytesRead != nullptr)
            *numBytesRead = count;
        return kResultOk;
    }

    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        bytes.append (buffer, (size_t) std::max (0, numBytes));
        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;
        return kResultOk;
    }

    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
    {
        const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? (int64) position : (int64) bytes.getSize();
        position = (size_t) juce::jlimit ((int64) 0, (int64) bytes.getSize(), base + pos);
        if (result != nullptr)
            *result = (int64) position;
        return kResultOk;
    }

    tresult PLUGIN_API tell (int64* pos) override
    {
        if (pos != nullptr)
            *pos = (int64) position;
        return kResultOk;
    }

    juce::MemoryBlock bytes;

private:
    size_t position = 0;
};

template <typename Interface>
Interface* query (FUnknown* object)
{
    void* result = nullptr;
    return object != nullptr && object->queryInterface (Interface::iid, &result) == kResultOk ? static_cast<Interface*> (result)
                                                                                              : nullptr;
}

// The bundle's module, entered once and left when this goes.
class Module
{
public:
    Module()
    {
        const auto binary = juce::File (PluginHost::bundlePath()).getChildFile ("Contents/x86_64-linux/QF Varnel 2.so");
        handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
            return;

        using Entry = bool (*) (void*);
        using GetFactory = IPluginFactory* (*) ();
        auto entry = (Entry) dlsym (handle, "ModuleEntry");
        auto getFactory = (GetFactory) dlsym (handle, "GetPluginFactory");
        entered = entry != nullptr && entry (handle);
        factory = entered && getFactory != nullptr ? getFactory() : nullptr;
    }

    ~Module()
    {
        if (factory != nullptr)
            factory->release();

        if (entered)
            if (auto exit = (bool (*)()) dlsym (handle, "ModuleExit"))
                exit();

        if (handle != nullptr)
            dlclose (handle);
    }

    // Copies the audio module's class id; false when the factory has none.
    bool findAudioModule (TUID classId)
    {
        PClassInfo info {};

        for (int32 i = 0; factory != nullptr && i < factory->countClasses(); ++i)
            if (factory->getClassInfo (i, &info) == kResultOk && std::string (info.category) == kVstAudioEffectClass)
            {
                std::copy (std::begin (info.cid), std::end (info.cid), classId);
                return true;
            }

        return false;
    }

    template <typename Interface>
    Interface* create (const TUID classId)
    {
        void* object = nullptr;
        return factory->createInstance (classId, Interface::iid, &object) == kResultOk ? static_cast<Interface*> (object) : nullptr;
    }

    IPluginFactory* factory = nullptr;

private:
    void* handle = nullptr;
    bool entered = false;
};
} // namespace vst3_host
