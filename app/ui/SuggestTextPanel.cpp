// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/SuggestTextPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "app/captions/SuggestTextModel.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorNote.h"
#include "app/kit/Painting.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"
#include "app/ui/SymbolInspectorButton.h"

namespace velmora {

namespace {

// Changes one role in a copy of the widget's palette and sets it back, so the other colours stay
// as they were.
void colour(QWidget* widget, const QColor& text) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, text);
    widget->setPalette(p);
}

// A small spinning arc; it turns only while on screen.
class Spinner final : public QWidget {
  public:
    explicit Spinner(QWidget* parent) : QWidget(parent), m_timer(this) {
        setFixedSize(16, 16);
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Twelve steps of 30 degrees make a turn, at 50 ms each about 0.6 s. The remainder
            // keeps the angle between 0 and 359.
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }

  protected:
    // The timer follows the widget's visibility, so showState only has to show or hide the
    // progress row to start or stop the animation.
    void showEvent(QShowEvent*) override { m_timer.start(); }
    void hideEvent(QHideEvent*) override { m_timer.stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Theme::secondary, 2, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        // Qt counts arc angles in sixteenths of a degree, counterclockwise when positive, so the
        // minus sign turns the arc clockwise. A span of 270 degrees leaves a quarter open, and the
        // 2 px inset keeps the pen's round ends inside the widget.
        painter.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), -m_angle * 16, 270 * 16);
    }

  private:
    QTimer m_timer;
    int m_angle = 0;
};

// One suggested line: the whole rounded area is the button; the text is a plain,
// wrapping label (the model's output is never read as markup).
class LineButton final : public PaintedButton {
  public:
    LineButton(const QString& line, QWidget* parent) : PaintedButton(parent), m_label(new QLabel(this)) {
        // The button's own text is not painted by paintContent; the label shows the line.
        setText(line);
        setToolTip(SuggestTextModel::lineToolTip());
        setAccessibleName(line);
        m_label->setTextFormat(Qt::PlainText);
        m_label->setWordWrap(true);
        m_label->setText(line);
        m_label->setFont(Theme::label());
        // The mouse passes through the label, so hovering and clicking on the text count for the
        // button below it.
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Inside a button the style sheet's button text colour would win over the palette.
        m_label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Theme::text.name()));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(8, 6, 8, 6);
        layout->addWidget(m_label);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    }

    QLabel* label() const { return m_label; }
    // This and the next three overrides hand sizing to the layout, which knows the wrapping label.
    // The panel's width is fixed, so a longer line has to get its space in height, through
    // heightForWidth.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout()->heightForWidth(width); }

  protected:
    void paintContent(QPainter& painter) override {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isHovered() ? Theme::controlHover : Theme::control);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

  private:
    QLabel* m_label;
};

class HeaderGlyph final : public QWidget {
  public:
    explicit HeaderGlyph(QWidget* parent) : QWidget(parent) { setFixedSize(18, 18); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Symbols::draw(painter, rect(), "sparkles", 13, Theme::text);
    }
};

} // namespace

// Creates the fixed parts once, and showState then shows, hides or fills them. As a Qt::Popup it
// is a window of its own that Qt closes on a click outside or Escape, even though the button is
// its parent.
SuggestTextPanel::SuggestTextPanel(SuggestTextModel& model, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_model(model), m_progress(new QWidget(this)), m_hint(new QLabel(this)),
      m_settings(
          new InspectorButton(SuggestTextModel::settingsTitle(), InspectorButton::Kind::normal, false, this)),
      m_linesColumn(new QWidget(this)),
      m_again(new SymbolInspectorButton("arrow.clockwise", SuggestTextModel::againTitle(),
                                        InspectorButton::Kind::normal, this)) {
    setFixedWidth(panelWidth);
    setAutoFillBackground(true);
    QPalette p = palette();
    // The automatic background fill above paints with the Window role, so the card colour is set
    // there.
    p.setColor(QPalette::Window, Theme::card);
    setPalette(p);
    setFrameShape(QFrame::NoFrame);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new HeaderGlyph(this));
    auto* title = new QLabel(SuggestTextModel::buttonTitle(), this);
    title->setFont(Theme::font(13, Theme::Weight::semibold));
    colour(title, Theme::text);
    header->addWidget(title);
    header->addStretch(1);
    column->addLayout(header);

    auto* progressRow = new QHBoxLayout(m_progress);
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->setSpacing(6);
    progressRow->addStretch(1);
    progressRow->addWidget(new Spinner(m_progress));
    auto* progressText = new QLabel(SuggestTextModel::progressText(), m_progress);
    progressText->setFont(Theme::label());
    colour(progressText, Theme::secondary);
    progressRow->addWidget(progressText);
    progressRow->addStretch(1);
    m_progress->setMinimumHeight(80);
    column->addWidget(m_progress);

    // Holds nothing but the note, which showState creates when needed. Its place in the column
    // puts the note above the hint.
    m_body = new QVBoxLayout;
    m_body->setSpacing(8);
    column->addLayout(m_body);
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    m_hint->setFont(Theme::small());
    colour(m_hint, Theme::secondary);
    column->addWidget(m_hint);
    column->addWidget(m_settings, 0, Qt::AlignLeft);

    m_linesLayout = new QVBoxLayout(m_linesColumn);
    m_linesLayout->setContentsMargins(0, 0, 0, 0);
    m_linesLayout->setSpacing(8);
    column->addWidget(m_linesColumn);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(m_again);
    column->addLayout(footer);

    // Queued, so generate starts only after the button has finished handling its click; the state
    // change it brings may disable this very button.
    connect(m_again, &InspectorButton::clicked, &m_model, &SuggestTextModel::generate, Qt::QueuedConnection);
    connect(m_settings, &InspectorButton::clicked, &m_model, &SuggestTextModel::openSettings);
    connect(&m_model, &SuggestTextModel::stateChanged, this, &SuggestTextPanel::showState);
    // The model may already have a state before the panel connects, and no signal would announce
    // it, so the first view is drawn directly.
    showState();
}

// All ways of closing pass through here: a click outside, Escape, and the button's own call to
// hide. The button therefore needs just this one signal to keep the model informed.
void SuggestTextPanel::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    emit closed();
}

// Reads everything from the model anew and remembers no earlier state, so it can run after any
// change and any number of times.
void SuggestTextPanel::showState() {
    const SuggestTextModel::Body body = m_model.body();
    m_progress->setVisible(body == SuggestTextModel::Body::progress);

    // The note is made for its text: InspectorNote takes it at construction.
    if (m_note) m_note->deleteLater();
    m_note = nullptr;
    if (body == SuggestTextModel::Body::note) {
        m_note = new InspectorNote(m_model.error().value_or(QString()), Theme::warning,
                                   "exclamationmark.triangle.fill", this);
        m_body->addWidget(m_note);
    }
    // A missing hint hides the label, so it takes no space in the column.
    const auto hint = m_model.hint();
    m_hint->setText(hint.value_or(QString()));
    m_hint->setVisible(hint.has_value());
    m_settings->setVisible(m_model.offersSettings());

    // Deletes the rows at once rather than later, and deleted widgets leave the layout by
    // themselves. This must not happen inside a row's own click handling, which is why the
    // connection below is queued.
    qDeleteAll(m_lines);
    m_lines.clear();
    if (body == SuggestTextModel::Body::lines) {
        for (const QString& line : m_model.lines()) {
            // The click handler copies the line and has the model as its receiver, so a choice
            // already queued still arrives if this button is deleted in the meantime.
            auto* button = new LineButton(line, m_linesColumn);
            // Queued: choosing closes the panel and may rebuild these rows.
            connect(
                button, &PaintedButton::clicked, &m_model, [this, line] { m_model.choose(line); },
                Qt::QueuedConnection);
            m_linesLayout->addWidget(button);
            m_lines << button;
        }
    }
    // An empty column would still add the layout's spacing, so it is hidden when there are no
    // lines.
    m_linesColumn->setVisible(!m_lines.isEmpty());
    m_again->setEnabled(m_model.canSuggestAgain());
    // The width is fixed, so only the height adapts to what is now visible.
    adjustSize();
}

} // namespace velmora
