// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/captions/CaptionSettings.h"

#include <QSettings>

namespace velmora {

// Takes one snapshot of the stored values. The default endpoint stands in only for a missing key;
// one stored as blank comes back empty.
CaptionSettings CaptionSettings::read(QSettings& settings) {
    settings.sync();
    CaptionSettings values;
    values.endpoint = settings.value(endpointKey(), defaultEndpoint()).toString().trimmed();
    values.modelName = settings.value(modelNameKey()).toString().trimmed();
    values.suggestionsOn = settings.value(suggestionsKey(), true).toBool();
    return values;
}

} // namespace velmora
