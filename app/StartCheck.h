#pragma once
// The media framework's check at start as the windows see it: it runs while the program builds
// them, and while this object lives no window reaches the screen before the check has answered,
// and none after a failed answer, so that such a start shows nothing but its message.
#include <QObject>

#include <optional>

class CStartCheck : public QObject {
    Q_OBJECT
public:
    CStartCheck();
    ~CStartCheck() override;
    CStartCheck(const CStartCheck&) = delete;
    CStartCheck& operator=(const CStartCheck&) = delete;

    // The check's answer, waited for once.
    bool Passed();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    std::optional<bool> m_bPassed;
};
