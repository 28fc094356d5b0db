#pragma once
// A drop-down list whose entries are never cut off: a name longer than the field is shortened in its
// middle, so that its start and its end stay in view, with the whole name as the field's tool tip; the
// open list is as wide as its longest entry, and a screen reader reads the whole name.
#include <QComboBox>

namespace platform {

class CDropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit CDropDownList(QWidget* pParent);

    // The chosen entry as the field shows it.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    QRect TextRect() const;
    void UpdateToolTip();
};

} // namespace platform
