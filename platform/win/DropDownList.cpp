/*
 * Paints a combo box's closed field with its text elided to the current width, and recomputes the
 * tool tip whenever the text or the size changes.
 */
#include "platform/win/DropDownList.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace platform {

CDropDownList::CDropDownList(QWidget* pParent)
    : QComboBox(pParent)
{
    // A resize changes what fits without emitting this signal, so resizeEvent refreshes the tool
    // tip too.
    connect(this, &QComboBox::currentTextChanged, this, &CDropDownList::UpdateToolTip);
}

QString CDropDownList::ShownText() const
{
    return fontMetrics().elidedText(currentText(), Qt::ElideMiddle, TextRect().width());
}

void CDropDownList::paintEvent(QPaintEvent*)
{
    // As the list paints itself, with the text shortened to the field.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // Only the paint option gets the shortened text; currentText() stays whole for its callers.
    option.currentText = ShownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void CDropDownList::resizeEvent(QResizeEvent* pEvent)
{
    QComboBox::resizeEvent(pEvent);
    UpdateToolTip();
}

QRect CDropDownList::TextRect() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

void CDropDownList::UpdateToolTip()
{
    // Equal strings mean nothing was cut, and an empty tool tip shows none.
    setToolTip(ShownText() == currentText() ? QString() : currentText());
}

} // namespace platform
