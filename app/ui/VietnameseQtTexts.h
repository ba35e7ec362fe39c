// SPDX-License-Identifier: GPL-3.0-or-later
// Qt ships no Vietnamese catalogue, so the texts of its own widgets that can reach
// the screen (the file dialog, standard buttons, the edit menus of text fields and
// spin boxes, the scroll bar menu, save errors) are translated here. Key names in
// shortcuts ("Ctrl", "Shift") stay as printed on the keys.
#pragma once

#include <QTranslator>

namespace velmora {

class VietnameseQtTexts final : public QTranslator {
    Q_OBJECT

  public:
    explicit VietnameseQtTexts(QObject* parent = nullptr);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

    // The number of texts known, for tests that look for gaps.
    static int size();
};

} // namespace velmora
