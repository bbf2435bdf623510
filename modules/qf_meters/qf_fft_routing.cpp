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

    void spectrumToChartY (float* d, int n, const Context& context, const float* overlayCurve, int overlayBins)
    {
        if (n <= 0)
            return;

        if (context.window != nullptr)
            juce::FloatVectorOperations::multiply (d, context.window, juce::jmin (context.windowLength, n));

        // Only the non-negative half is read afterwards, so the mirrored half is not computed.
        if (context.fft != nullptr && context.fft->getSize() == n)
            context.fft->performFrequencyOnlyForwardTransform (d, true);

        const int half = n / 2;

        for (int k = 0; k < half; ++k)
            d[k] = 20.0f * std::log10 (d[k]);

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
