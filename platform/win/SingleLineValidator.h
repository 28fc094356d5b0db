#pragma once
// What a single-line edit takes: typed, pasted or dropped text up to its first line break (the
// rest of that text is dropped, what stood in the field stays), and with bDigitsOnly nothing but
// the digits 0 to 9.
#include <QValidator>

#include <optional>

namespace platform {

class CSingleLineValidator : public QValidator {
    Q_OBJECT
public:
    CSingleLineValidator(bool bDigitsOnly, QObject* pParent);

    State validate(QString& strInput, int& nPos) const override;
    static bool HasLineBreak(QStringView str);

    // While deferring, text with a line break is refused as it came, which the edit undoes step by
    // step, and the text as it is to be once cut waits for TakeCut. Otherwise the text is cut in
    // place, which replaces the edit's text and with it its undo history.
    void SetDeferring(bool bDeferring);
    std::optional<QString> TakeCut();

private:
    bool m_bDigitsOnly;
    bool m_bDeferring = false;
    mutable std::optional<QString> m_cut;
};

} // namespace platform
