#include <gtest/gtest.h>
#include <core/HidParamTools.h>
#include <core/ParamsManager.h>
#include <qf_hid/include_qf_hid.h>

#include <random>
#include <stdexcept>

using namespace HidParamTools;

namespace
{
using Buffer = std::array<juce::uint8, Varnel2Frame::bufferSize>;

// A registry with the product's 40 controls and 109 settings at their initial values, without the rest of the
// product around it.
class ProductTablesInstance : public QfPluginInstance
{
public:
    static QfParamsManager* buildRegistry()
    {
        auto* registry = new QfParamsManager();
        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            registry->addHostParameter (new QfDawParameter (*registry, id, ParamData::paramName[id], Varnel2ParamsManager::getRangeForId (id),
                                                            (float) ParamData::automatableRows[id].defaultValue, {},
                                                            juce::AudioProcessorParameter::genericParameter));
        for (int id = 0; id < ParamData::numNonAutomatableParams; ++id)
            registry->addNonAutomatableParam (ParamData::nonAutomatableRows[id].initial.toVar());
        return registry;
    }

    ProductTablesInstance() : QfPluginInstance (buildRegistry(), BusesProperties()) {}

    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    QfParamsManager& registry() { return *paramsManager; }
};

// The unit's mirrors, built, seeded and registered the way the link builds them.
class ProductMirrors : public ::testing::Test
{
protected:
    ProductMirrors()
    {
        auto clock = [this] { return nowMs; };

        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
        {
            auto& m = *controls.emplace_back (std::make_unique<HidAutomatableParameter> (registry, id, getLambdaHidIntToFloat (id), getLambdaHidFloatToInt (id),
                                                                                         getLambdaUpdateFrame (id), getHidValueRange (id)));
            m.setClock (clock);
            registry.addParamListener (&m, id, QfParamsManager::noInitialCallback);
            m.paramInit (registry.getParamValue (id));
        }

        for (int id : mirroredSettingIds)
        {
            auto& m = *settings.emplace_back (std::make_unique<HidNonAutomatableParameter> (registry, id, getNonAutomatableLambdaHidIntToVar (id),
                                                                                            getNonAutomatableLambdaHidVarToInt (id),
                                                                                            getNonAutomatableLambdaUpdateFrame (id),
                                                                                            getNonAutomatableHidValueRange (id)));
            m.setClock (clock);
            m.paramInit (registry.getNonAutomatableParamValue (id));
            registry.addNonAutomatableParamListener (&m, id, QfParamsManager::noInitialCallback);
        }
    }

    ~ProductMirrors() override
    {
        for (auto& m : controls)
            registry.removeParamListener (m.get(), m->paramId);
        for (auto& m : settings)
            registry.removeNonAutomatableParamListener (m.get(), m->paramId);
    }

    HidNonAutomatableParameter& setting (int id)
    {
        for (auto& m : settings)
            if (m->paramId == id)
                return *m;
        throw std::out_of_range ("not mirrored");
    }

    // The link's decoding of a frame from the unit, then the message thread's turn.
    void unitSends (const Buffer& frame)
    {
        for (auto& m : controls)
            m->checkAndSendHidChanges (readHidUnitValue (frame.data(), m->paramId));
        for (auto& m : settings)
            m->checkAndSendHidChanges (readNonAutomatableHidUnitValue (frame.data(), m->paramId));
        for (auto& m : controls)
            m->handleUpdateNowIfNeeded();
        for (auto& m : settings)
            m->handleUpdateNowIfNeeded();
    }

    // The patching of a reply: true when any mirror wrote.
    bool patch (Buffer& frame)
    {
        bool any = false;
        for (auto& m : controls)
            any = m->shouldUpdate (frame.data()) || any;
        for (auto& m : settings)
            any = m->shouldUpdate (frame.data()) || any;
        return any;
    }

    void fullPush (Buffer& frame)
    {
        for (auto& m : controls)
            m->forcedUpdate (frame.data());
        for (auto& m : settings)
            m->forcedUpdate (frame.data());
    }

    static Buffer randomFrame (int seed)
    {
        std::mt19937 random ((unsigned) seed);
        Buffer frame {};
        for (int i = 0; i < Varnel2Frame::frameSize; ++i)
            frame[(size_t) i] = (juce::uint8) random();
        return frame;
    }

    double nowMs = 1000.0;
    ProductTablesInstance instance;
    QfParamsManager& registry = instance.registry();
    std::vector<std::unique_ptr<HidAutomatableParameter>> controls;
    std::vector<std::unique_ptr<HidNonAutomatableParameter>> settings;
};
} // namespace

TEST_F (ProductMirrors, FullPushCarriesTheRegistryAndThenNothingIsAnswered)
{
    auto pushed = randomFrame (1);
    fullPush (pushed);

    EXPECT_EQ (pushed[161] & 0x04, 0x04) << "LINK IN -> OUT PARAM starts true";
    EXPECT_EQ (pushed[173] & 0x04, 0x04) << "WINDOW METER SOURCE VU starts at 2";
    EXPECT_EQ (pushed[171] & 0x06, 0x02) << "PEAK FALL RATE starts at 1";
    EXPECT_EQ (Varnel2Frame::readInt16 (pushed.data(), 153), -230) << "WINDOW METER LUFS TARGET";
    EXPECT_EQ (Varnel2Frame::readInt16 (pushed.data(), 143), 600) << "RELEASE";
    EXPECT_EQ (pushed[128], 1) << "1ST COLOR DRIVE CH1 (snapped to 5)";

    // The unit takes the push and reports it: everything is confirmed, nothing reaches the registry.
    const auto registryBefore = registry.getParamValue (ParamData::inputGain);
    unitSends (pushed);
    for (auto& m : controls)
        EXPECT_EQ (m->getValueInFlight(), HidParameterMirror::noValue) << ParamData::paramName[m->paramId];
    for (auto& m : settings)
        EXPECT_EQ (m->getValueInFlight(), HidParameterMirror::noValue) << ParamData::naParamName[m->paramId];
    EXPECT_EQ (registry.getParamValue (ParamData::inputGain), registryBefore);

    // With nothing waiting, a frame goes back exactly as it came, now and after every resend deadline.
    for (double later : { 0.0, 1000.0, 5000.0 })
    {
        nowMs += later;
        const auto before = pushed;
        auto frame = pushed;
        EXPECT_FALSE (patch (frame));
        EXPECT_EQ (frame, before);
    }
}

TEST_F (ProductMirrors, ControlChangeTravelsAsItsUnitInteger)
{
    auto frame = randomFrame (2);
    fullPush (frame);
    unitSends (frame);

    registry.setParamValue (nullptr, ParamData::outputGain, -6.4f);
    registry.setParamValue (nullptr, ParamData::engage, 0.0f);
    auto reply = frame;
    EXPECT_TRUE (patch (reply));
    EXPECT_EQ (Varnel2Frame::readInt16 (reply.data(), 126), -64);
    EXPECT_EQ (reply[161], frame[161] & ~0x01);
}

TEST_F (ProductMirrors, KnobOnTheUnitReachesTheRegistryInsideAGesture)
{
    auto frame = randomFrame (3);
    fullPush (frame);
    unitSends (frame);

    Varnel2Frame::writeInt16 (frame.data(), 126, -100);
    unitSends (frame);
    EXPECT_FLOAT_EQ (registry.getParamValue (ParamData::outputGain), -10.0f);
    EXPECT_EQ (registry.getGestureDepth (ParamData::outputGain), 1);

    // A value outside the control's range is held to it.
    Varnel2Frame::writeInt16 (frame.data(), 126, 500);
    unitSends (frame);
    EXPECT_FLOAT_EQ (registry.getParamValue (ParamData::outputGain), 12.0f);
}

TEST_F (ProductMirrors, SettingsFromTheUnitAreDoublesInsideTheirRange)
{
    auto frame = randomFrame (4);
    fullPush (frame);
    unitSends (frame);

    ASSERT_EQ (frame[161] & 0x20, 0);
    frame[161] |= 0x20; // COLOR FOCUS turned on at the unit
    unitSends (frame);
    EXPECT_EQ (registry.getNonAutomatableParamValue (ParamData::colorFocus), juce::var (1.0));
    EXPECT_TRUE (registry.getNonAutomatableParamValue (ParamData::colorFocus).isDouble());

    // K-METER SCALE's fourth code is no scale the plug-in knows: held to K-20.
    frame[164] = (juce::uint8) ((frame[164] & ~0x03) | 0x03);
    unitSends (frame);
    EXPECT_EQ (registry.getNonAutomatableParamValue (ParamData::windowKMeterScale), juce::var (2.0));

    // A reference level beyond the meters' range is held to it.
    Varnel2Frame::writeInt16 (frame.data(), 165, 400);
    unitSends (frame);
    EXPECT_EQ (registry.getNonAutomatableParamValue (ParamData::ppmWindowMeterReferenceLevel), juce::var (30.0));
}

TEST_F (ProductMirrors, ReleaseSourceTwoStaysTwoWhileTheUnitEchoesItsBit)
{
    auto frame = randomFrame (5);
    fullPush (frame);
    unitSends (frame);

    registry.setNonAutomatableParamValue (nullptr, ParamData::releaseSource, 2);
    auto reply = frame;
    EXPECT_TRUE (patch (reply));
    EXPECT_EQ (reply[177] & 0x04, 0x04);

    unitSends (reply);
    EXPECT_EQ (registry.getNonAutomatableParamValue (ParamData::releaseSource), juce::var (2));
    EXPECT_EQ (setting (ParamData::releaseSource).getValueInFlight(), HidParameterMirror::noValue);

    // Changed on the unit: off, then on, which reads as 1.
    reply[177] &= (juce::uint8) ~0x04;
    unitSends (reply);
    reply[177] |= 0x04;
    unitSends (reply);
    EXPECT_EQ (registry.getNonAutomatableParamValue (ParamData::releaseSource), juce::var (1.0));
}
