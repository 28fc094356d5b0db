#pragma once
// Which widget class stands for each kind of control. The builder makes its controls as this table
// says, and whatever reaches a control's own interface (its notifications, the typed wrappers, data
// exchange) finds it through the table, so that no other file depends on the choice.
#include "platform/win/DialogTemplate.h"
#include "platform/win/DropDownList.h"
#include "platform/win/TrackbarControl.h"
#include "platform/win/UpDownControl.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace platform {

template <ControlKind Kind>
struct ControlWidget;
template <>
struct ControlWidget<ControlKind::GroupBox> {
    using Type = QGroupBox;
};
template <>
struct ControlWidget<ControlKind::Static> {
    using Type = QLabel;
};
template <>
struct ControlWidget<ControlKind::Edit> {
    using Type = QLineEdit;
};
template <>
struct ControlWidget<ControlKind::ComboBox> {
    using Type = CDropDownList;
};
template <>
struct ControlWidget<ControlKind::UpDown> {
    using Type = CUpDownControl;
};
template <>
struct ControlWidget<ControlKind::PushButton> {
    using Type = QPushButton;
};
template <>
struct ControlWidget<ControlKind::Trackbar> {
    using Type = CTrackbarControl;
};
// The embedded player is made by its own library and reached through its automation interface.

// The control as the widget of its kind; nullptr when it is no control of that kind.
template <ControlKind Kind>
typename ControlWidget<Kind>::Type* ControlOf(QWidget* pControl)
{
    return qobject_cast<typename ControlWidget<Kind>::Type*>(pControl);
}

} // namespace platform
