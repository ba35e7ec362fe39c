// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings for caption suggestions, as plain values. Read on the main
// thread and handed to a request by value, so no request ever touches QSettings.
#pragma once

#include <QString>

class QSettings;

namespace velmora {

struct CaptionSettings {
    // The local model server's OpenAI-compatible API root; requests go to
    // endpoint + "/chat/completions".
    QString endpoint = defaultEndpoint();
    // Sent as "model" when not empty (servers that host several models need it).
    QString modelName;
    // Suggestions are on unless the setting is stored as false.
    bool suggestionsOn = true;

    static QString endpointKey() { return QStringLiteral("captionModelEndpoint"); }
    static QString modelNameKey() { return QStringLiteral("captionModelName"); }
    static QString suggestionsKey() { return QStringLiteral("captionSuggestions"); }
    static QString defaultEndpoint() { return QStringLiteral("http://127.0.0.1:8080/v1"); }

    // Syncs first, so an edit of the settings file made meanwhile counts.
    static CaptionSettings read(QSettings& settings);

    friend bool operator==(const CaptionSettings&, const CaptionSettings&) = default;
};

} // namespace velmora
