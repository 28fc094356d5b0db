#pragma once
// One sample of the reception signal: an interval in percent of the chart's
// half-height, 0 on the centre line, negative above it.

struct CFreqSample {
    double dLow = 0.0;
    double dHigh = 0.0;
};
