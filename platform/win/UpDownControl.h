#pragma once
// A stand-alone pair of arrows that steps a position within a range, stopping
// at its ends, and shows it in a buddy edit, as the settings dialog lays them out side by side.
#include <QPointer>
#include <QWidget>

#include <QLineEdit>
class QToolButton;

namespace platform {

class CUpDownControl : public QWidget {
    Q_OBJECT
public:
    CUpDownControl(bool bSetBuddyInt, bool bArrowKeys, QWidget* pParent);

    void SetRange(int nLower, int nUpper);
    int GetLower() const { return m_nLower; }
    int GetUpper() const { return m_nUpper; }
    void SetPos(int nPos);
    int GetPos() const;
    void SetBuddy(QLineEdit* pBuddy);
    QLineEdit* GetBuddy() const { return m_pBuddy; }
    // The control whose buddy pEdit is, or nullptr.
    static CUpDownControl* OfBuddy(const QLineEdit* pEdit);
    // One step up (+1) or down (-1), as an arrow click or arrow key does.
    void Step(int nDelta);

signals:
    void PositionChanged(int nPos);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    int Clamp(int nPos) const;
    void ShowInBuddy();
    static void Mark(QLineEdit* pEdit, CUpDownControl* pUpDown);

    const bool m_bSetBuddyInt;
    const bool m_bArrowKeys;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    QPointer<QLineEdit> m_pBuddy;
    QToolButton* m_pUp;
    QToolButton* m_pDown;
};

} // namespace platform
