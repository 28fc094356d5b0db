/*
 * Rebuilds by hand the style option a slider would paint itself with, since QSlider keeps its own
 * filling of that option protected, and asks the slider's style for the handle's rectangle from
 * it.
 */
#include "tests/support/SliderHandle.h"

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

QRect SliderHandleRect(const QSlider* pSlider)
{
    QStyleOptionSlider option;
    option.initFrom(pSlider);
    option.subControls = QStyle::SC_All;
    option.orientation = pSlider->orientation();
    option.minimum = pSlider->minimum();
    option.maximum = pSlider->maximum();
    option.sliderPosition = pSlider->sliderPosition();
    option.sliderValue = pSlider->value();
    option.tickPosition = pSlider->tickPosition();
    option.tickInterval = pSlider->tickInterval();
    return pSlider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, pSlider);
}
