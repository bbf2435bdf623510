namespace qf_segment_digits
{
namespace
{
struct SegmentPoint
{
    float x, y;
};

// Segments 0 to 15 as their corner points; segment 16 is the decimal point, built as a circle below.
const std::array<std::vector<SegmentPoint>, 16> polygons {{
    { { 12.302f, 7.672f }, { 15.798f, 7.672f }, { 15.544f, 8.877f }, { 12.585f, 8.877f }, { 11.900f, 8.073f } },
    { { 16.076f, 7.678f }, { 18.840f, 7.678f }, { 19.111f, 8.038f }, { 18.131f, 8.871f }, { 15.834f, 8.871f } },
    { { 18.191f, 13.647f }, { 18.692f, 13.647f }, { 19.577f, 8.695f }, { 19.252f, 8.252f }, { 18.308f, 9.054f },
      { 17.565f, 13.180f } },
    { { 17.222f, 15.084f }, { 18.208f, 14.407f }, { 18.567f, 14.407f }, { 17.715f, 19.294f }, { 17.205f, 19.811f },
      { 16.512f, 19.026f } },
    { { 13.982f, 20.363f }, { 16.629f, 20.354f }, { 17.005f, 19.978f }, { 16.337f, 19.185f }, { 14.182f, 19.185f } },
    { { 10.774f, 19.177f }, { 13.881f, 19.177f }, { 13.656f, 20.363f }, { 10.206f, 20.363f }, { 9.839f, 19.987f } },
    { { 10.231f, 14.299f }, { 10.741f, 14.299f }, { 11.401f, 14.767f }, { 10.657f, 18.951f }, { 9.655f, 19.828f },
      { 9.304f, 19.502f } },
    { { 10.332f, 13.764f }, { 10.749f, 13.764f }, { 11.676f, 13.105f }, { 12.395f, 9.054f }, { 11.718f, 8.235f },
      { 11.225f, 8.736f } },
    { { 11.635f, 13.439f }, { 14.625f, 13.439f }, { 14.399f, 14.616f }, { 11.635f, 14.616f }, { 10.816f, 14.015f } },
    { { 14.875f, 13.430f }, { 17.498f, 13.430f }, { 18.300f, 14.032f }, { 17.489f, 14.616f }, { 14.658f, 14.616f } },
    { { 16.295f, 9.146f }, { 15.084f, 9.146f }, { 14.600f, 11.835f }, { 14.600f, 13.255f }, { 15.117f, 13.255f },
      { 15.836f, 11.860f } },
    { { 14.407f, 14.808f }, { 14.850f, 14.808f }, { 15.059f, 16.170f }, { 14.549f, 18.968f }, { 13.347f, 18.968f },
      { 13.848f, 16.036f } },
    { { 15.660f, 13.263f }, { 16.111f, 13.263f }, { 17.648f, 11.100f }, { 18.056f, 9.121f }, { 17.849f, 9.121f },
      { 16.021f, 12.106f } },
    { { 13.205f, 14.817f }, { 13.856f, 14.817f }, { 13.556f, 16.061f }, { 11.442f, 18.959f }, { 10.941f, 18.959f },
      { 11.234f, 17.481f } },
    { { 13.681f, 13.238f }, { 14.157f, 13.238f }, { 14.157f, 11.985f }, { 12.896f, 9.171f }, { 12.612f, 9.171f },
      { 12.447f, 10.113f } },
    { { 16.278f, 18.993f }, { 16.053f, 18.993f }, { 15.180f, 16.178f }, { 15.180f, 14.800f }, { 15.744f, 14.800f },
      { 16.562f, 17.456f } },
}};

constexpr float pointX = 18.966f, pointY = 19.622f, pointRadius = 0.737f;
constexpr int pointCorners = 137;

const std::array<std::vector<int>, 10> digitSegments {{
    { 0, 1, 2, 3, 4, 5, 6, 7 },
    { 0, 4, 5, 10, 11 },
    { 0, 1, 2, 4, 5, 6, 8, 9 },
    { 0, 1, 2, 3, 4, 5, 9 },
    { 2, 3, 7, 8, 9 },
    { 0, 1, 3, 4, 5, 7, 8, 9 },
    { 0, 1, 3, 4, 5, 6, 7, 8, 9 },
    { 0, 1, 2, 3 },
    { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 },
    { 0, 1, 2, 3, 4, 5, 7, 8, 9 },
}};
} // namespace

juce::Array<int> litSegments (int digit)
{
    juce::Array<int> result;
    if (juce::isPositiveAndBelow (digit, (int) digitSegments.size()))
        for (auto segment : digitSegments[(size_t) digit])
            result.add (segment);
    return result;
}

void addSegment (juce::Path& path, int segment, float dx)
{
    if (juce::isPositiveAndBelow (segment, (int) polygons.size()))
    {
        const auto& corners = polygons[(size_t) segment];
        path.startNewSubPath (corners.front().x + dx, corners.front().y);
        for (size_t i = 1; i < corners.size(); ++i)
            path.lineTo (corners[i].x + dx, corners[i].y);
        path.closeSubPath();
    }
    else if (segment == numSegments - 1)
    {
        for (int i = 0; i < pointCorners; ++i)
        {
            const auto angle = juce::MathConstants<float>::twoPi * (float) i / (float) pointCorners;
            const juce::Point<float> corner (pointX + dx + pointRadius * std::cos (angle),
                                             pointY + pointRadius * std::sin (angle));
            i == 0 ? path.startNewSubPath (corner) : path.lineTo (corner);
        }
        path.closeSubPath();
    }
}

void addCell (juce::Path& path, float dx)
{
    for (int segment = 0; segment < numSegments; ++segment)
        addSegment (path, segment, dx);
}

void addDigit (juce::Path& path, int digit, float dx)
{
    for (auto segment : litSegments (digit))
        addSegment (path, segment, dx);
}
} // namespace qf_segment_digits
