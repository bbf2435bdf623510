namespace qf_fft_routing
{
    int layoutClassOf (const QfFftBufferSetLayout& layout)
    {
        if (layout.entries.empty())
            return 3;

        bool anyMono = false, anyStereo = false;

        for (const auto& entry : layout.entries)
        {
            if (entry.numChannels == 1)
                anyMono = true;
            else if (entry.numChannels == 2)
                anyStereo = true;
            else
                return 3;
        }

        return anyMono && anyStereo ? 2 : (anyStereo ? 1 : 0);
    }

    namespace
    {
        using Floats = float __attribute__ ((vector_size (16)));
        using Ints = std::int32_t __attribute__ ((vector_size (16)));
        constexpr int lanes = 4;

        // x = m 2^e with m in [sqrt 0.5, sqrt 2), then ln (1 + f) for f = m - 1 by a minimax polynomial.
        Floats decibelsOf (Floats x) noexcept
        {
            constexpr float decibelsPerNat = 8.685889638065037f; // 20 / ln 10
            constexpr float ln2 = 0.6931471805599453f;
            const auto infinity = std::numeric_limits<float>::infinity();

            Ints bits;
            std::memcpy (&bits, &x, sizeof (bits));
            auto e = __builtin_convertvector (((bits >> 23) & 0xff) - 127, Floats);
            const Ints mantissaBits = (bits & 0x007fffff) | 0x3f800000;
            Floats m;
            std::memcpy (&m, &mantissaBits, sizeof (m));
            const auto high = m > 1.41421356f;
            m = high ? 0.5f * m : m;
            e = high ? e + 1.0f : e;

            const auto f = m - 1.0f;
            const auto z = f * f;
            auto p = Floats {} + 7.0376836292e-2f;
            p = p * f - 1.1514610310e-1f;
            p = p * f + 1.1676998740e-1f;
            p = p * f - 1.2420140846e-1f;
            p = p * f + 1.4249322787e-1f;
            p = p * f - 1.6668057665e-1f;
            p = p * f + 2.0000714765e-1f;
            p = p * f - 2.4999993993e-1f;
            p = p * f + 3.3333331174e-1f;
            const auto ln = f + (f * z * p - 0.5f * z) + e * ln2;

            auto db = ln * decibelsPerNat;
            db = x < std::numeric_limits<float>::min() ? -infinity : db;
            db = x > std::numeric_limits<float>::max() ? infinity : db;
            return x != x ? x : db;
        }
    }

    void magnitudesToDecibels (float* d, int count) noexcept
    {
        int k = 0;

        for (; k + lanes <= count; k += lanes)
        {
            Floats x;
            std::memcpy (&x, d + k, sizeof (x));
            x = decibelsOf (x);
            std::memcpy (d + k, &x, sizeof (x));
        }

        if (k < count)
        {
            Floats x {};
            std::memcpy (&x, d + k, (size_t) (count - k) * sizeof (float));
            x = decibelsOf (x);
            std::memcpy (d + k, &x, (size_t) (count - k) * sizeof (float));
        }
    }

    void spectrumToChartY (float* d, int n, const Context& context, const float* overlayCurve, int overlayBins)
    {
        if (n <= 0)
            return;

        if (context.window != nullptr)
            juce::FloatVectorOperations::multiply (d, context.window, juce::jmin (context.windowLength, n));

        // Only the non-negative half is read afterwards, so the mirrored half is not computed.
        if (context.fft != nullptr && context.fft->getSize() == n)
            context.fft->performFrequencyOnlyForwardTransform (d);

        const int half = n / 2;

        magnitudesToDecibels (d, half);

        if (overlayCurve != nullptr)
            juce::FloatVectorOperations::add (d, overlayCurve, juce::jmin (overlayBins, half));

        const auto& s = context.scale;
        juce::FloatVectorOperations::add (d, -s.minLevelDb, half);
        juce::FloatVectorOperations::multiply (d, -s.height / (s.maxLevelDb - s.minLevelDb), half);
        juce::FloatVectorOperations::add (d, s.top + s.height, half);

        // Written so that silence (a NaN after scaling an infinite level by a zero height) lands on the floor too.
        for (int k = 0; k < half; ++k)
            d[k] = d[k] < s.floorY ? d[k] : s.floorY;
    }

    namespace
    {
        bool setIsRouted (const Context& context, const QfFftFrameStore& out, const QfFftFrameStore& in, size_t set)
        {
            return set < out.size() && set < in.size()
                && context.layout != nullptr && set < context.layout->entries.size()
                && context.layout->entries[set].enabled;
        }

        const QfFilterSpectralPlot* overlayOf (const Context& context, size_t set)
        {
            if (context.overlays == nullptr || set >= context.overlays->size())
                return nullptr;

            return (*context.overlays)[set].get();
        }

        void mapChannel (float* d, int n, const Context& context, const QfFilterSpectralPlot* overlay, int curveChannel)
        {
            const float* curve = overlay != nullptr ? overlay->getCurve (curveChannel) : nullptr;
            spectrumToChartY (d, n, context, curve, curve != nullptr ? overlay->binCount : 0);
        }

        // Calls body (store, analysis, n, channels, overlay) for every set the layout enables, after zeroing
        // its store; a disabled set keeps what it held.
        template <typename Body>
        void forEachRoutedSet (const Context& context, QfFftFrameStore& out, const QfFftFrameStore& in, Body&& body)
        {
            for (size_t set = 0; set < out.size(); ++set)
            {
                if (! setIsRouted (context, out, in, set))
                    continue;

                auto& store = out[set];
                const auto& analysis = in[set];
                const int n = analysis.getNumSamples();
                const int numChannels = juce::jmin (store.getNumChannels(), analysis.getNumChannels());
                store.clear();

                if (numChannels > 0 && store.getNumSamples() >= 2 * n)
                    body (store, analysis, n, numChannels, overlayOf (context, set));
            }
        }
    }

    void routeEnvelope (const Context& context, QfFftFrameStore& out, const QfFftFrameStore& in)
    {
        forEachRoutedSet (context, out, in, [&context] (juce::AudioBuffer<float>& store, const juce::AudioBuffer<float>& analysis,
                                                        int n, int numChannels, const QfFilterSpectralPlot* overlay)
        {
            for (int c = 0; c < numChannels; ++c)
            {
                auto* d = store.getWritePointer (c);
                juce::FloatVectorOperations::copyWithMultiply (d, analysis.getReadPointer (c), 2.0f / (float) n, n);
                mapChannel (d, n, context, overlay, c);
            }

            auto* envelope = store.getWritePointer (0);

            for (int c = 1; c < numChannels; ++c)
                juce::FloatVectorOperations::min (envelope, envelope, store.getReadPointer (c), n / 2);
        });
    }

    void routeSingleSource (int mode, const Context& context, QfFftFrameStore& out, const QfFftFrameStore& in)
    {
        forEachRoutedSet (context, out, in, [&context, mode] (juce::AudioBuffer<float>& store, const juce::AudioBuffer<float>& analysis,
                                                              int n, int numChannels, const QfFilterSpectralPlot* overlay)
        {
            auto* d = store.getWritePointer (0);
            const auto* first = analysis.getReadPointer (0);
            const auto* second = numChannels > 1 ? analysis.getReadPointer (1) : nullptr;
            const float fullScale = 2.0f / (float) n;

            if (mode == 2 && second != nullptr)
            {
                juce::FloatVectorOperations::copyWithMultiply (d, second, fullScale, n);
            }
            else if ((mode == 3 || mode == 4) && second != nullptr)
            {
                // Mid and side halve the scale: a signal equal in both channels reads its own level.
                if (mode == 3)
                    juce::FloatVectorOperations::add (d, first, second, n);
                else
                    juce::FloatVectorOperations::subtract (d, first, second, n);

                juce::FloatVectorOperations::multiply (d, 1.0f / (float) n, n);
            }
            else if (mode == 4)
            {
                juce::FloatVectorOperations::fill (d, context.scale.floorY, n / 2);
                return;
            }
            else
            {
                juce::FloatVectorOperations::copyWithMultiply (d, first, fullScale, n);
            }

            mapChannel (d, n, context, overlay, 0);
        });
    }
}
