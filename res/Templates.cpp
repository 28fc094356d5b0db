/*
 * Wraps a page's controls in the shared frame. Members not named here, such as style and initData,
 * keep their defaults, and a caller may change them on the result, as PlayTemplate does.
 */
#include "res/Templates.h"

namespace res {

platform::DialogTemplate PageTemplate(int nID, const QString& strCaption, std::vector<platform::DialogControl> controls)
{
    return platform::DialogTemplate{
        .nID = nID,
        .cx = 320,
        .cy = 254,
        .strCaption = strCaption,
        .strFontFace = QStringLiteral("MS Shell Dlg"),
        .nPointSize = 8,
        .controls = std::move(controls),
    };
}

} // namespace res
