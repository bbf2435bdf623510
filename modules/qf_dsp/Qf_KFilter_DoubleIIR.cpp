namespace qf_kweighting
{
// Every coefficient is kept at single precision (stored as a double), whether from the table or the design.
double toSingle (double value) noexcept { return (double) (float) value; }

void setCoefficients (Qf_KFilter_DoubleIIR::Section& s, double b0, double b1, double b2, double a1, double a2)
{
    s.b0 = toSingle (b0);
    s.b1 = toSingle (b1);
    s.b2 = toSingle (b2);
    s.a1 = toSingle (a1);
    s.a2 = toSingle (a2);
}

// Bilinear transform of the analogue prototype, with the corner pre-warped from the 48 kHz design.
void designBiquad (Qf_KFilter_DoubleIIR::Section& s, double sampleRate, double k48, double q,
                   double vh, double vb, double vl)
{
    const auto k = std::tan (std::atan (k48) * 48000.0 / sampleRate);
    const auto kq = k / q;
    const auto k2 = k * k;
    const auto a0 = 1.0 + kq + k2;
    setCoefficients (s,
                     (vh + vb * kq + vl * k2) / a0,
                     2.0 * (vl * k2 - vh) / a0,
                     (vh - vb * kq + vl * k2) / a0,
                     2.0 * (k2 - 1.0) / a0,
                     (1.0 - kq + k2) / a0);
}

// Direct form I in double: the 38 Hz high-pass's poles sit close to 1, the closer the higher the rate.
// Both sections in one pass: the high-pass works on one sample while the shelf already computes the next, so the
// two recursions overlap instead of running one after the other. Between them the sample is rounded to single
// precision, as it would be if stored.
void runSections (Qf_KFilter_DoubleIIR::Section& s, Qf_KFilter_DoubleIIR::Section& h, float* samples, int count) noexcept
{
    auto sx1 = s.x1, sx2 = s.x2, sy1 = s.y1, sy2 = s.y2;
    const auto sb0 = s.b0, sb1 = s.b1, sb2 = s.b2, sa1 = s.a1, sa2 = s.a2;
    auto hx1 = h.x1, hx2 = h.x2, hy1 = h.y1, hy2 = h.y2;
    const auto hb0 = h.b0, hb1 = h.b1, hb2 = h.b2, ha1 = h.a1, ha2 = h.a2;

    for (int i = 0; i < count; ++i)
    {
        const auto x = (double) samples[i];
        const auto shelved = sb0 * x + sb1 * sx1 + sb2 * sx2 - sa1 * sy1 - sa2 * sy2;
        sx2 = sx1;
        sx1 = x;
        sy2 = sy1;
        sy1 = shelved;

        const auto u = (double) (float) shelved;
        const auto y = hb0 * u + hb1 * hx1 + hb2 * hx2 - ha1 * hy1 - ha2 * hy2;
        samples[i] = (float) y;
        hx2 = hx1;
        hx1 = u;
        hy2 = hy1;
        hy1 = y;
    }

    s.x1 = sx1;
    s.x2 = sx2;
    s.y1 = sy1;
    s.y2 = sy2;
    h.x1 = hx1;
    h.x2 = hx2;
    h.y1 = hy1;
    h.y2 = hy2;
}

// Keeps silence out of denormal arithmetic; a NaN fails the comparison too and is cleared with it.
void flushTinyState (Qf_KFilter_DoubleIIR::Section& s) noexcept
{
    constexpr auto limit = (double) 1.0e-8f;

    for (auto* v : { &s.x1, &s.x2, &s.y1, &s.y2 })
        if (! (std::abs (*v) > limit))
            *v = 0.0;
}
} // namespace qf_kweighting

void Qf_KFilter_DoubleIIR::prepareToPlay (double sampleRate)
{
    // A rate the host has not settled on yet leaves the last usable coefficients in place.
    if (! (sampleRate > 0.0))
        return;

    if (std::nearbyint (sampleRate) == 48000.0)
    {
        // The published 48 kHz table.
        qf_kweighting::setCoefficients (shelf, 1.53512485958697, -2.69169618940638, 1.19839281085285,
                                        -1.69065929318241, 0.73248077421585);
        qf_kweighting::setCoefficients (highPass, 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621);
        return;
    }

    qf_kweighting::designBiquad (shelf, sampleRate, 0.11053183227049436, 0.7071752369554194,
                                 1.5848647011308554, 1.2587209302325613, 1.000000000000008);
    // The numerator gain is the 48 kHz section's a0, so the pass-band gain matches the table at every rate.
    qf_kweighting::designBiquad (highPass, sampleRate, 0.0024959659153412648, 0.5003270373250421,
                                 1.0049948987146884, 0.0, 0.0);
}

void Qf_KFilter_DoubleIIR::processSamples (float* samples, const int& count)
{
    if (count > 0)
    {
        qf_kweighting::runSections (shelf, highPass, samples, count);
    }

    qf_kweighting::flushTinyState (shelf);
    qf_kweighting::flushTinyState (highPass);
}
