// SPDX-License-Identifier: GPL-3.0-or-later
// The title block of an inspector: the title (cut in the middle), the unsaved mark,
// an optional badge kept whole, and a few lines of facts, above a divider.
#pragma once

#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace velmora {

class Badge;
class ElidedLabel;
class UnsavedDot;

class InspectorSummary : public QWidget {
    Q_OBJECT

  public:
    // An empty badge shows none.
    InspectorSummary(const QString& title, const QString& badge, bool unsaved, const QStringList& lines,
                     QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setBadge(const QString& badge);
    void setUnsaved(bool unsaved);
    void setLines(const QStringList& lines);

    ElidedLabel* title() const { return m_title; }
    Badge* badge() const { return m_badge; }
    UnsavedDot* unsavedDot() const { return m_dot; }
    QStringList lines() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ElidedLabel* m_title;
    UnsavedDot* m_dot;
    Badge* m_badge;
    QVBoxLayout* m_lines;
};

} // namespace velmora
