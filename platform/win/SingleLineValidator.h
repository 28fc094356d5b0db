#pragma once
// What a single-line edit takes: typed, pasted or dropped text up to its first line break (the
// rest of that text is dropped, what stood in the field stays), and with bDigitsOnly nothing but
// the digits 0 to 9.
#include <QValidator>

namespace platform {

class CSingleLineValidator : public QValidator {
    Q_OBJECT
public:
    CSingleLineValidator(bool bDigitsOnly, QObject* pParent);

    State validate(QString& strInput, int& nPos) const override;

private:
    bool m_bDigitsOnly;
};

} // namespace platform
