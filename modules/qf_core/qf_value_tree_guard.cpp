namespace qf_value_tree_guard
{
namespace
{
    // Mirrors the framework's stream encoding of trees and vars.
    enum VarMarker : uint8_t
    {
        markerInt = 1,
        markerBoolTrue = 2,
        markerBoolFalse = 3,
        markerDouble = 4,
        markerString = 5,
        markerInt64 = 6,
        markerBinary = 8
    };

    class Cursor
    {
    public:
        Cursor (const uint8_t* d, size_t n) : data (d), size (n) {}

        size_t remaining() const { return size - pos; }

        bool skip (size_t n)
        {
            if (n > remaining())
                return false;
            pos += n;
            return true;
        }

        bool readByte (uint8_t& out)
        {
            if (remaining() < 1)
                return false;
            out = data[pos++];
            return true;
        }

        // A null-terminated string that must end inside the data.
        bool readString (bool mustBeNonEmpty)
        {
            const auto* start = data + pos;
            const auto* end = static_cast<const uint8_t*> (std::memchr (start, 0, remaining()));
            if (end == nullptr || (mustBeNonEmpty && end == start))
                return false;
            pos += (size_t) (end - start) + 1;
            return true;
        }

        // The framework's compressed int: a size byte (sign in the top bit) and up to four little-endian bytes.
        bool readCount (size_t& out)
        {
            uint8_t sizeByte = 0;
            if (! readByte (sizeByte))
                return false;
            if ((sizeByte & 0x80) != 0)
                return false;
            const int numBytes = sizeByte & 0x7f;
            if (numBytes > 4 || (size_t) numBytes > remaining())
                return false;
            uint32_t value = 0;
            for (int i = 0; i < numBytes; ++i)
                value |= (uint32_t) data[pos++] << (8 * i);
            if (value > (uint32_t) std::numeric_limits<int>::max())
                return false;
            out = value;
            return true;
        }

    private:
        const uint8_t* data;
        size_t size;
        size_t pos = 0;
    };

    bool readVar (Cursor& in)
    {
        size_t numBytes = 0;
        uint8_t marker = 0;
        if (! in.readCount (numBytes) || numBytes == 0 || numBytes > in.remaining() || ! in.readByte (marker))
            return false;

        const auto payload = numBytes - 1;
        switch (marker)
        {
            case markerInt: return payload == 4 && in.skip (payload);
            case markerInt64:
            case markerDouble: return payload == 8 && in.skip (payload);
            case markerBoolTrue:
            case markerBoolFalse: return payload == 0;
            case markerString:
            case markerBinary: return in.skip (payload);
            default: return false;
        }
    }

    // Type, properties and the child count of one node; the children follow.
    bool readNodeHeader (Cursor& in, size_t& numChildren)
    {
        size_t numProperties = 0;
        if (! in.readString (true) || ! in.readCount (numProperties) || numProperties > in.remaining())
            return false;

        for (size_t i = 0; i < numProperties; ++i)
            if (! in.readString (true) || ! readVar (in))
                return false;

        // Every child takes at least three bytes.
        return in.readCount (numChildren) && numChildren <= in.remaining() / 3;
    }
} // namespace

bool isWellFormed (const void* data, size_t numBytes, Limits limits)
{
    if (data == nullptr || numBytes == 0 || numBytes > limits.maxBytes)
        return false;

    Cursor in (static_cast<const uint8_t*> (data), numBytes);

    // Children still to read at each open level; an explicit stack instead of recursion.
    std::vector<size_t> pending;
    pending.reserve ((size_t) limits.maxDepth);

    size_t numChildren = 0;
    if (! readNodeHeader (in, numChildren))
        return false;
    pending.push_back (numChildren);

    while (! pending.empty())
    {
        if (pending.back() == 0)
        {
            pending.pop_back();
            continue;
        }

        --pending.back();

        if ((int) pending.size() >= limits.maxDepth || ! readNodeHeader (in, numChildren))
            return false;

        pending.push_back (numChildren);
    }

    return true;
}

juce::ValueTree read (const void* data, size_t numBytes, Limits limits)
{
    if (! isWellFormed (data, numBytes, limits))
        return {};

    return juce::ValueTree::readFromData (data, numBytes);
}
} // namespace qf_value_tree_guard
