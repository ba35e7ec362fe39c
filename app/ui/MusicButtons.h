// SPDX-License-Identifier: GPL-3.0-or-later
// The row that changes or removes the background music, sharing its width equally.
#pragma once

#include <QWidget>

namespace velmora {

class AppModel;
class InspectorButton;

class MusicButtons final : public QWidget {
    Q_OBJECT

  public:
    explicit MusicButtons(AppModel& model, QWidget* parent = nullptr);

    InspectorButton* change() const { return m_change; }
    InspectorButton* remove() const { return m_remove; }

  private:
    InspectorButton* m_change;
    InspectorButton* m_remove;
};

} // namespace velmora
