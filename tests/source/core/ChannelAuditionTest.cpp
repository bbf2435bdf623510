/*
 * Checks the stereo audition transform against a table, shows that mono and zero-length buffers
 * are left as they are, and shows that a ChannelAudition reads its id from the registry's later
 * changes only. Each table Case gives an id and the left and right samples expected from the
 * shared three-sample inputs inL and inR.
 */
#include <gtest/gtest.h>
#include <core/ChannelAudition.h>
#include <core/PluginInstance.h>
#include "AuditionCases.h"

using namespace AuditionCases;

class ChannelAuditionTable : public ::testing::TestWithParam<Case>
{
};

TEST_P (ChannelAuditionTable, AppliesTheIdToBothChannels)
{
    const auto& c = GetParam();
    juce::AudioBuffer<float> buffer (2, 3);
    for (int i = 0; i < 3; ++i)
    {
        buffer.setSample (0, i, inL[(size_t) i]);
        buffer.setSample (1, i, inR[(size_t) i]);
    }

    ChannelAudition::apply (buffer, c.id);

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ (buffer.getSample (0, i), c.left[(size_t) i]) << "sample " << i;
        EXPECT_FLOAT_EQ (buffer.getSample (1, i), c.right[(size_t) i]) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (AllIds, ChannelAuditionTable, AuditionCases::all());

TEST (ChannelAudition, MonoAndEmptyBlocksAreLeftAlone)
{
    juce::AudioBuffer<float> mono (1, 3);
    for (int i = 0; i < 3; ++i)
        mono.setSample (0, i, inL[(size_t) i]);
    // Every id from 0 to 7 goes through the one mono buffer, and none may change its samples.
    for (int id = 0; id < 8; ++id)
        ChannelAudition::apply (mono, id);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (mono.getSample (0, i), inL[(size_t) i]);

    juce::AudioBuffer<float> empty (2, 0);
    // A zero-length buffer has no expectation: the call only has to return.
    ChannelAudition::apply (empty, 1);
}

TEST (ChannelAudition, FollowsTheRegistryWithoutAnInitialCall)
{
    Varnel2PluginInstance instance;
    auto& registry = instance.varnelParamsManager;
    registry.setNonAutomatableParamValue (nullptr, ParamData::auditionId, 3);

    // The 3 set before construction is not taken, so the id starts at 0 and changes only on later
    // writes.
    ChannelAudition audition (registry);
    EXPECT_EQ (audition.auditionId.load(), 0);
    registry.setNonAutomatableParamValue (nullptr, ParamData::auditionId, 5);
    EXPECT_EQ (audition.auditionId.load(), 5);
    // A double value is stored as the integer id 6.
    registry.setNonAutomatableParamValue (nullptr, ParamData::auditionId, 6.0);
    EXPECT_EQ (audition.auditionId.load(), 6);
}
