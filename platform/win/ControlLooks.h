#pragma once
// A look the style leaves to the palette where a dark or high-contrast scheme loses it: a read-only
// field stands apart from the window around it and from the fields the user can type into. (The
// trackbar draws its own tick marks in the window's text colour: CTrackbarControl.)
#include <QColor>

class QLineEdit;
class QPalette;

namespace platform {

// The background of a read-only field in the palette: the window colour moved towards the text colour
// until it stands clearly apart from both the window and an editable field's base.
QColor ReadOnlyFieldColour(const QPalette& palette);
// Gives a read-only field that background, now and whenever the palette changes.
void KeepReadOnlyLook(QLineEdit* pEdit);
// How far apart two colours are in lightness, 0 to 255.
int LightnessDistance(const QColor& a, const QColor& b);

} // namespace platform
