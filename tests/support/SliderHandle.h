#pragma once
// Where the slider's style draws its handle, as a test finds it: the style's own option for the
// slider as it stands.
#include <QRect>

class QSlider;

QRect SliderHandleRect(const QSlider* pSlider);
