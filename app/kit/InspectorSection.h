// SPDX-License-Identifier: GPL-3.0-or-later
// A titled group of inspector rows that collapses and opens by a click on its header.
// Whether it is collapsed is a setting, "inspector.collapsed." + its key (the title
// unless the caller gives a key), written at once and followed live by every section
// with the same key. A collapsed section does not build its rows: the content builder
// runs each time the section opens. The optional reset button runs the reset action
// only, and is disabled while nothing differs from the defaults.
#pragma once

#include <functional>

#include <QWidget>

class QVBoxLayout;

namespace velmora {

class PaintedButton;
class SectionHeader;
class Settings;

class InspectorSection : public QWidget {
    Q_OBJECT

  public:
    // Fills the given column with the section's rows.
    using Content = std::function<void(QVBoxLayout& rows)>;

    // An empty key uses the title.
    InspectorSection(Settings& settings, const QString& title, const QString& key, Content content,
                     QWidget* parent = nullptr);

    // The whole settings key of a section key, in composed form.
    static QString settingsKey(const QString& key);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString key() const { return m_key; }
    bool isCollapsed() const { return m_collapsed; }
    // Flips the setting, as a click on the header does.
    void toggle();

    // Shows the reset button, which runs `reset`.
    void setReset(std::function<void()> reset);
    void setCanReset(bool canReset);

    SectionHeader* header() const { return m_header; }
    // The reset button, or nullptr without a reset action.
    PaintedButton* resetButton() const;
    // The built rows, or nullptr while collapsed.
    QWidget* rows() const { return m_rows; }
    // Builds the rows again from the caller's model (while open).
    void rebuild();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void follow(const QString& key);
    void apply(bool collapsed);

    Settings& m_settings;
    QString m_title;
    QString m_key;
    Content m_content;
    bool m_collapsed = false;
    SectionHeader* m_header;
    QVBoxLayout* m_column;
    QWidget* m_rows = nullptr;
};

} // namespace velmora
