// SPDX-License-Identifier: GPL-3.0-or-later
// A panel that is not built yet: its header bar and an empty body in the panel
// colours, so that the window shows its real layout while the panel itself waits.
#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace velmora {

class PlaceholderPanel : public QWidget {
    Q_OBJECT

  public:
    // headerHeight 0 draws no header.
    PlaceholderPanel(const QString& title, int headerHeight = 36, QWidget* parent = nullptr);

    QString title() const;

  protected:
    // The body below the header, for a panel's own lines.
    QVBoxLayout* body() const { return m_body; }

  private:
    QLabel* m_title = nullptr;
    QVBoxLayout* m_body;
};

} // namespace velmora
