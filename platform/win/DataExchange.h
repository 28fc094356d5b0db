#pragma once
// Dialog data exchange: binds controls to wrapper objects and moves member
// values into controls (load) or back out with validation (save).
#include "platform/base/Types.h"

#include <QString>

#include <optional>

class QWidget;

namespace platform {

class CWnd;

class CDataExchange {
public:
    // Thrown by Fail; the exchange that caught it reports failure.
    struct Failure {};

    CDataExchange(CWnd* pDlgWnd, bool bSaveAndValidate);

    QWidget* PrepareCtrl(int nIDC);
    QWidget* PrepareEditCtrl(int nIDC);
    // Puts the focus on the last prepared control (selecting an edit's text) and aborts the exchange.
    [[noreturn]] void Fail();

    const bool m_bSaveAndValidate;
    CWnd* const m_pDlgWnd;

private:
    QWidget* m_pLastControl = nullptr;
    bool m_bEditLastControl = false;
};

// Binds the wrapper to control nIDC the first time.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// An int shown in plain decimal, read back as the class library does.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);

// The reading rule of DDX_Text: blanks skipped, a sign, digits, the rest ignored.
// No digits, or a value beyond the range of an int: nothing.
std::optional<int> ParseDialogInt(const QString& strText);

} // namespace platform
