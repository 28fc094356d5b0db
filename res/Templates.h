#pragma once
// The four pages' dialog templates, in dialog units.
#include "platform/win/DialogTemplate.h"

namespace res {

platform::DialogTemplate SettingsTemplate();
platform::DialogTemplate ScanTemplate();
platform::DialogTemplate PlayTemplate();
platform::DialogTemplate FeedbackTemplate();

// The frame every page shares: 320 x 254 dialog units in the standard dialog font.
platform::DialogTemplate PageTemplate(int nID, const QString& strCaption, std::vector<platform::DialogControl> controls);

} // namespace res
