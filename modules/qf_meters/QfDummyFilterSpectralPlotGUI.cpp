void QfDummyFilterSpectralPlotGUI::prepareToPlot (float, float, float*, int)
{
    pointCount = 0;
    curve.reset();
    auxiliary.reset();
    plotValues = nullptr;
}

float QfDummyFilterSpectralPlotGUI::getPlotValue (int)
{
    return 0.0f;
}
