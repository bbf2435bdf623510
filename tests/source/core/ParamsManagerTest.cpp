#include <gtest/gtest.h>
#include <core/PluginInstance.h>

class ProductRegistryTest : public ::testing::Test
{
protected:
    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    juce::AudioProcessorParameter& outputGain = *registry.getHostParameter (ParamData::outputGain);
};

TEST_F (ProductRegistryTest, HostParametersAreRegisteredInIdOrder)
{
    const auto& params = instance.getParameters();
    ASSERT_EQ (params.size(), 40);
    for (int id = 0; id < 40; ++id)
    {
        EXPECT_EQ (params[id], registry.getHostParameter (id));
        EXPECT_EQ (params[id]->getParameterIndex(), id);
    }
}

TEST_F (ProductRegistryTest, ShellFlags)
{
    EXPECT_EQ (instance.getName(), "QF Varnel 2");
    EXPECT_TRUE (instance.producesMidi());
    EXPECT_FALSE (instance.acceptsMidi());
    EXPECT_EQ (instance.getNumPrograms(), 1);
    EXPECT_EQ (instance.getProgramName (0), juce::String());
    EXPECT_EQ (instance.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (instance.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (instance.getBus (false, 0)->getName(), "Output");
}

TEST_F (ProductRegistryTest, DriveDefaultsSnapOnTheHostSide)
{
    // 6 is off the step of 5: the host parameter and the registry start at the snapped 5.
    EXPECT_DOUBLE_EQ (registry.getDefaultValueForId (ParamData::firstColorDriveCh1), 6.0);
    EXPECT_FLOAT_EQ (registry.getParamValue (ParamData::firstColorDriveCh1), 5.0f);
    EXPECT_EQ (registry.getHostParameter (ParamData::firstColorDriveCh1)->getCurrentValueAsText(), "5.00");
}

TEST_F (ProductRegistryTest, OutputGainTextShowsTheUnitOffsetAndParsesBack)
{
    registry.setNonAutomatableParamValue (nullptr, ParamData::outGainOffset, 1.5);
    EXPECT_DOUBLE_EQ (registry.getDefaultValueForId (ParamData::outputGain), -1.5);

    const auto atMinusOneAndHalf = outputGain.getValueForText ("0.00");
    EXPECT_NEAR (atMinusOneAndHalf, (float) ((-1.5 + 10.0) / 22.0), 1e-6);
    EXPECT_EQ (outputGain.getText (atMinusOneAndHalf, 100), "0.00");

    // Typing the shown text gives back the same value, at every step.
    for (int step = 0; step <= 220; ++step)
    {
        const auto normalised = (float) step / 220.0f;
        const auto text = outputGain.getText (normalised, 100);
        SCOPED_TRACE (text);
        EXPECT_EQ (outputGain.getText (outputGain.getValueForText (text), 100), text);
    }

    registry.setNonAutomatableParamValue (nullptr, ParamData::outGainOffset, 0.0);
    EXPECT_EQ (outputGain.getText (0.0f, 100), "-10.00");
    EXPECT_EQ (outputGain.getText (1.0f, 100), "12.00");
}
