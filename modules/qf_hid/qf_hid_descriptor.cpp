namespace qf_hid_descriptor
{
namespace
{
    enum ItemType
    {
        mainItem = 0,
        globalItem = 1
    };

    enum MainTag
    {
        inputTag = 0x8,
        outputTag = 0x9,
        collectionTag = 0xA,
        endCollectionTag = 0xC
    };

    enum GlobalTag
    {
        reportSizeTag = 0x7,
        reportIdTag = 0x8,
        reportCountTag = 0x9,
        pushTag = 0xA,
        popTag = 0xB
    };

    struct GlobalState
    {
        juce::uint64 reportSizeBits = 0;
        juce::uint64 reportCount = 0;
        juce::uint32 reportId = 0;
    };

    constexpr juce::uint8 longItemPrefix = 0xFE;
    constexpr size_t maxPushDepth = 32;
    constexpr juce::uint64 maxReportBits = (juce::uint64) maxReportSize * 8;
} // namespace

std::optional<ReportSizes> parseReportSizes (const juce::uint8* descriptor, size_t size)
{
    if (descriptor == nullptr)
        return {};

    GlobalState state;
    std::vector<GlobalState> stack;
    std::map<juce::uint32, juce::uint64> inputBits, outputBits;
    int collectionDepth = 0;
    bool numbered = false;

    for (size_t pos = 0; pos < size;)
    {
        const auto prefix = descriptor[pos];

        if (prefix == longItemPrefix)
        {
            // Long items carry no sizes; step over them.
            if (pos + 3 > size)
                return {};
            const size_t dataSize = descriptor[pos + 1];
            if (pos + 3 + dataSize > size)
                return {};
            pos += 3 + dataSize;
            continue;
        }

        const size_t dataSize = (prefix & 3) == 3 ? 4 : (size_t) (prefix & 3);
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;

        if (pos + 1 + dataSize > size)
            return {};

        juce::uint64 value = 0;
        for (size_t i = 0; i < dataSize; ++i)
            value |= (juce::uint64) descriptor[pos + 1 + i] << (8 * i);

        pos += 1 + dataSize;

        if (type == globalItem)
        {
            switch (tag)
            {
                case reportSizeTag: state.reportSizeBits = value; break;
                case reportCountTag: state.reportCount = value; break;
                case reportIdTag:
                    if (value == 0 || value > 255)
                        return {};
                    state.reportId = (juce::uint32) value;
                    numbered = true;
                    break;
                case pushTag:
                    if (stack.size() >= maxPushDepth)
                        return {};
                    stack.push_back (state);
                    break;
                case popTag:
                    if (stack.empty())
                        return {};
                    state = stack.back();
                    stack.pop_back();
                    break;
                default: break;
            }
        }
        else if (type == mainItem)
        {
            switch (tag)
            {
                case inputTag:
                case outputTag:
                {
                    // Sizes are bounded so that the product cannot overflow.
                    if (state.reportSizeBits > maxReportBits || state.reportCount > maxReportBits)
                        return {};
                    auto& bits = (tag == inputTag ? inputBits : outputBits)[state.reportId];
                    bits += state.reportSizeBits * state.reportCount;
                    if (bits > maxReportBits)
                        return {};
                    break;
                }
                case collectionTag: ++collectionDepth; break;
                case endCollectionTag:
                    if (--collectionDepth < 0)
                        return {};
                    break;
                default: break;
            }
        }
    }

    if (collectionDepth != 0)
        return {};

    const auto largest = [numbered] (const std::map<juce::uint32, juce::uint64>& reports)
    {
        juce::int64 result = 0;
        for (const auto& [id, bits] : reports)
            result = std::max (result, (juce::int64) ((bits + 7) / 8) + (numbered ? 1 : 0));
        return result;
    };

    ReportSizes sizes;
    sizes.maxInputReportSize = largest (inputBits);
    sizes.maxOutputReportSize = largest (outputBits);
    sizes.numberedReports = numbered;

    if (sizes.maxInputReportSize > maxReportSize || sizes.maxOutputReportSize > maxReportSize)
        return {};

    return sizes;
}
} // namespace qf_hid_descriptor
