// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/SlideInspector.h"

#include <cmath>

#include <QActionGroup>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTimeZone>
#include <QUrl>
#include <QVBoxLayout>

#include "app/kit/ElidedLabel.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorNote.h"
#include "app/kit/InspectorPicker.h"
#include "app/kit/InspectorPopup.h"
#include "app/kit/InspectorRow.h"
#include "app/kit/InspectorSection.h"
#include "app/kit/InspectorSummary.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"
#include "app/kit/ValueSlider.h"
#include "app/model/AppModel.h"
#include "app/model/TransitionLabels.h"
#include "app/ui/BatchInspector.h"
#include "app/ui/InspectorText.h"
#include "app/ui/PhotoHeader.h"
#include "app/ui/SlideTextSection.h"

namespace velmora {

namespace {

using slideengine::Slide;
using slideengine::TransitionKind;
using slideengine::Uuid;

// Seconds from the Unix epoch to the documents' 2001-01-01 UTC.
constexpr double kReferenceOffset = 978307200;

// "dd/MM/yyyy HH:mm" in the local zone; nothing for a date out of QDateTime's range.
QString captureDateText(double seconds) {
    // A document date of 0 becomes 978307200000 ms, which is 2001-01-01 00:00 UTC, or 07:00 that
    // day in a UTC+7 zone.
    const double unixMs = (seconds + kReferenceOffset) * 1000.0;
    // Well inside qint64 milliseconds, and years QDate still counts.
    if (!std::isfinite(unixMs) || std::abs(unixMs) > 1e17) return {};
    // The cast comes after the range check because converting an out-of-range or non-finite double
    // to an integer is undefined.
    const QDateTime when =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(unixMs), QTimeZone::systemTimeZone());
    if (!when.isValid()) return {};
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// A whole pixel count without converting to an integer (a document may hold 1e300).
QString pixels(double value) {
    // Truncated first because formatting with no decimals would round: 5999.9 gives "5999", not
    // "6000".
    return QString::number(std::trunc(value), 'f', 0);
}

QWidget* makeEmptyState(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 60, 12, 12);
    column->setSpacing(8);
    auto* symbol = new QLabel(box);
    QPixmap glyph(40, 40);
    glyph.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is handed to the label, so nothing is
        // still painting on it when it is copied.
        QPainter painter(&glyph);
        Symbols::draw(painter, QRectF(0, 0, 40, 40), "cursorarrow.click", 26, Theme::secondary);
    }
    symbol->setPixmap(glyph);
    symbol->setAlignment(Qt::AlignCenter);
    column->addWidget(symbol);
    auto* text = new QLabel(QStringLiteral("Chưa chọn slide"), box);
    text->setObjectName(QStringLiteral("emptyText"));
    text->setFont(Theme::label());
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QPalette colours = text->palette();
    colours.setColor(QPalette::WindowText, Theme::secondary);
    text->setPalette(colours);
    column->addWidget(text);
    column->addStretch(1);
    return box;
}

} // namespace

SlideInspector::SlideInspector(AppModel& model, Settings& settings, ThumbnailCache& thumbnails,
                               QWidget* parent)
    : QWidget(parent), m_model(model), m_settings(settings), m_thumbnails(thumbnails),
      m_column(new QVBoxLayout(this)) {
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The four signals share one slot, which works out for itself whether a rebuild or a refresh
    // is due.
    for (auto signal : {&AppModel::previewKeyModified, &AppModel::selectedIDChanged,
                        &AppModel::selectedIDsChanged, &AppModel::fitMusicChanged})
        connect(&m_model, signal, this, &SlideInspector::follow);
    // The project is built once and the same slides serve both the face decision and the refresh,
    // so the two cannot disagree.
    const auto slides = m_model.makeProject().slides;
    // Must be stored before build, because buildSlide reads the slide's id and the transition flag
    // from m_face and not from the key it was chosen by.
    m_face = faceKey(slides);
    build(m_face);
    refresh(slides);
}

// Captures the id rather than a pointer to the item, so both functions look the slide up at call
// time and survive reordering of the items. The getter returns the fallback when the slide is gone
// or has no override; the fallback itself is fixed when the binding is made. Both functions hold
// this, so they must not outlive the inspector.
SlideInspector::Binding SlideInspector::binding(const Uuid& id, Field field, double fallback) const {
    return {[this, id, field, fallback] {
                for (const SlideItem& item : m_model.items())
                    if (item.id == id) return (item.*field).value_or(fallback);
                return fallback;
            },
            [this, id, field](double value) {
                // Always an override, also when it equals what the slide shows.
                m_model.update(id, [field, value](SlideItem& item) { item.*field = value; });
            }};
}

QString SlideInspector::describe(const Slide& slide) {
    const QString layout =
        slide.layout == slideengine::LayoutMode::fill ? QStringLiteral("phủ kín") : QStringLiteral("nền mờ");
    const slideengine::KenBurns* kenBurns = slide.motion.asKenBurns();
    // Without Ken Burns data the slide counts as standing still and only the layout is added.
    if (kenBurns == nullptr) return QStringLiteral("Đứng yên · ") + layout;
    const QString zoom = kenBurns->isZoomIn() ? QStringLiteral("Zoom vào") : QStringLiteral("Zoom ra");
    // The scale is a factor, so a maximum of 1.12 reads as " 12%".
    return zoom + QString::asprintf(" %.0f%%", (kenBurns->maxScale() - 1) * 100) + QStringLiteral(" · ") +
           layout;
}

QStringList SlideInspector::headerLines(const slideengine::ImageInfo& info, int index, int count) {
    const QString name = QUrl(QString::fromStdString(info.url)).fileName();
    QString line1 = pixels(info.pixelSize.width) + QStringLiteral(" × ") + pixels(info.pixelSize.height);
    // Only the part after the last dot: "beach.final.jpg" gives "JPG".
    const QString extension = QFileInfo(name).suffix().toUpper();
    line1 += QStringLiteral(" · ") + extension;
    // The index counts from 0, so index 2 of 12 reads "Slide 3 / 12".
    QString line2 = QStringLiteral("Slide ") + QString::number(index + 1) + QStringLiteral(" / ") +
                    QString::number(count);
    if (info.captureDate) {
        const QString date = captureDateText(*info.captureDate);
        // A date that could not be formatted is left out together with its separator.
        if (!date.isEmpty()) line2 += QStringLiteral(" · ") + date;
    }
    return {line1, line2};
}

SlideInspector::FaceKey SlideInspector::faceKey(const std::vector<Slide>& slides) const {
    // Tested before the selection, so batch wins even when one slide is also the selected one. The
    // key carries no id, so a change among the batch targets does not count as a new face.
    if (m_model.editTargets().size() >= 2) return {Face::batch, std::nullopt, false};
    const auto index = m_model.selectedIndex();
    if (!index) return {};
    const auto at = static_cast<std::size_t>(*index);
    // The last slide has nothing to change to, so its flag stays false. The bounds also cover a
    // project with fewer slides than the model has items.
    const bool transition = at < slides.size() && at + 1 < slides.size() && slides[at].transition.has_value();
    return {Face::slide, m_model.items()[at].id, transition};
}

// Runs on each connected model signal. It rebuilds the page only when the face key differs, then
// refreshes in both cases, since freshly built controls need their values too. The early return
// for a lasting batch page also spares building the project.
void SlideInspector::follow() {
    if (m_face.face == Face::batch && m_model.editTargets().size() >= 2)
        return; // the batch page follows itself
    const auto slides = m_model.makeProject().slides;
    const FaceKey key = faceKey(slides);
    if (!(key == m_face)) {
        // Stored before build for the same reason as in the constructor: shownItem and buildSlide
        // work from m_face.
        m_face = key;
        build(key);
    }
    refresh(slides);
}

// Points into the model's items, so use the result at once and do not keep it across a model
// update, which may move or remove the item.
const SlideItem* SlideInspector::shownItem() const {
    if (!m_face.id) return nullptr;
    for (const SlideItem& item : m_model.items())
        if (item.id == *m_face.id) return &item;
    return nullptr;
}

void SlideInspector::build(const FaceKey& key) {
    // Takes every control of the old face with it, as they are children of this widget. The
    // QPointer members clear themselves; the raw pointers do not and are reset below.
    delete m_content;
    m_content = new QWidget(this);
    m_batch = nullptr;
    m_empty = nullptr;
    m_photo = nullptr;
    // The section builders take a null summary to mean that refresh cannot run yet, so a stale
    // pointer here would let refresh write to a deleted widget.
    m_summary = nullptr;
    // Null until the section constructors return, which is how refresh tells a section still being
    // built from a finished one.
    m_timing = m_motionSection = m_transitionSection = nullptr;
    m_textSlot = nullptr;
    m_text = nullptr;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_column->addWidget(m_content);
    switch (key.face) {
    case Face::batch:
        m_batch = new BatchInspector(m_model, m_settings, m_thumbnails, m_content);
        column->addWidget(m_batch);
        break;
    case Face::empty:
        m_empty = makeEmptyState(m_content);
        column->addWidget(m_empty);
        break;
    case Face::slide:
        buildSlide();
        break;
    }
}

void SlideInspector::buildSlide() {
    // The cast relies on build having just given m_content a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    // A copy for the lambdas below, so edits keep going to the slide the controls were built for,
    // even if the selection has moved on. Requires the slide face; the other faces have no id.
    const Uuid id = *m_face.id;
    // Photo header first, then summary, then sections: refresh uses both without a null check, and
    // the builders call it as soon as the summary exists.
    m_photo = new PhotoHeader(PhotoHeader::Style::single, m_thumbnails, m_content);
    column->addWidget(m_photo);
    m_summary = new InspectorSummary({}, {}, false, {}, m_content);
    column->addWidget(m_summary);

    m_timing =
        new InspectorSection(m_settings, QStringLiteral("Thời gian"), {}, [this, id](QVBoxLayout& rows) {
            m_duration = new ValueSlider(1, 15, 0.1, QStringLiteral("s"), 1);
            // Only the setter half of the binding is used here, so the value passed as fallback
            // has no effect.
            connect(m_duration, &ValueSlider::valueEdited, this,
                    [this, id](double v) { binding(id, &SlideItem::duration, v).set(v); });
            rows.addWidget(new InspectorRow(QStringLiteral("Thời lượng"), m_duration));
            m_fittedNote = new InspectorNote(QStringLiteral("Tự chia theo độ dài nhạc"), Theme::secondary);
            rows.addWidget(m_fittedNote);
            // Fills the controls just made. During construction m_timing is still null, so the
            // reset state of the section waits for a later refresh.
            if (m_summary != nullptr) refresh(m_model.makeProject().slides);
        });
    // Clears the override instead of writing a number, so the slide goes back to the duration the
    // project works out.
    m_timing->setReset([this, id] { m_model.update(id, [](SlideItem& item) { item.duration.reset(); }); });
    column->addWidget(m_timing);

    m_motionSection = new InspectorSection(
        m_settings, QStringLiteral("Chuyển động & bố cục"), {}, [this, id](QVBoxLayout& rows) {
            // The enums travel through the picker as ints in a QVariant and are cast back both for
            // the label and for the choice, so the two conversions must stay in step.
            QVariantList motions, layouts;
            for (MotionChoice choice : allMotionChoices)
                motions.append(int(choice));
            for (LayoutChoice choice : allLayoutChoices)
                layouts.append(int(choice));
            m_motion = new InspectorPicker(
                motions, [](const QVariant& v) { return motionLabel(static_cast<MotionChoice>(v.toInt())); },
                0);
            connect(m_motion, &InspectorPicker::chosen, this, [this, id](const QVariant& v) {
                m_model.update(id,
                               [v](SlideItem& item) { item.motion = static_cast<MotionChoice>(v.toInt()); });
            });
            rows.addWidget(new InspectorRow(QStringLiteral("Chuyển động"), m_motion));
            m_layout = new InspectorPicker(
                layouts, [](const QVariant& v) { return layoutLabel(static_cast<LayoutChoice>(v.toInt())); },
                0);
            connect(m_layout, &InspectorPicker::chosen, this, [this, id](const QVariant& v) {
                m_model.update(id,
                               [v](SlideItem& item) { item.layout = static_cast<LayoutChoice>(v.toInt()); });
            });
            rows.addWidget(new InspectorRow(QStringLiteral("Bố cục"), m_layout));
            // Display only: shows what the effective slide does, which matters when the pickers
            // stand on automatic.
            m_current = new ElidedLabel({}, Qt::ElideRight, Theme::label(), Theme::secondary);
            rows.addWidget(new InspectorRow(QStringLiteral("Hiện tại"), m_current));
            if (m_summary != nullptr) refresh(m_model.makeProject().slides);
        });
    // Both fields change in a single update, so the model never holds one reset without the other.
    m_motionSection->setReset([this, id] {
        m_model.update(id, [](SlideItem& item) {
            item.motion = MotionChoice::automatic;
            item.layout = LayoutChoice::automatic;
        });
    });
    column->addWidget(m_motionSection);

    m_textSlot = new QWidget(m_content);
    m_textSlot->setObjectName(QStringLiteral("textSlot"));
    auto* textColumn = new QVBoxLayout(m_textSlot);
    textColumn->setContentsMargins(0, 0, 0, 0);
    // The item may have left the model by now; the slot then stays empty but still exists for
    // callers.
    if (const SlideItem* item = shownItem()) {
        m_text = new SlideTextSection(m_model, m_settings, *item, m_textSlot);
        textColumn->addWidget(m_text);
    }
    column->addWidget(m_textSlot);

    // The flag is part of the face key, so gaining or losing a transition rebuilds the page and
    // this section appears or goes.
    if (m_face.transition) {
        m_transitionSection = new InspectorSection(
            m_settings, QStringLiteral("Chuyển cảnh"), QStringLiteral("chuyen-canh"),
            [this, id](QVBoxLayout& rows) {
                m_kind = new InspectorPopup({});
                // The new popup has an empty menu. Without this reset, an unchanged override and
                // kind would make refresh believe the menu was already filled.
                m_menuFor.reset();
                rows.addWidget(new InspectorRow(QStringLiteral("Kiểu"), m_kind));
                m_transitionDuration = new ValueSlider(0.2, 4, 0.1, QStringLiteral("s"), 1);
                connect(m_transitionDuration, &ValueSlider::valueEdited, this,
                        [this, id](double v) { binding(id, &SlideItem::transitionDuration, v).set(v); });
                rows.addWidget(new InspectorRow(QStringLiteral("Thời lượng"), m_transitionDuration));
                m_preview = new InspectorButton(QStringLiteral("Xem thử chuyển cảnh"));
                connect(m_preview, &QAbstractButton::clicked, this, [this] {
                    // Asks for the selection at the click, unlike the edits above, because the
                    // preview takes an index, which can shift while the page stays.
                    if (const auto index = m_model.selectedIndex()) m_model.previewTransition(*index);
                });
                rows.addWidget(new InspectorRow({}, m_preview));
                if (m_summary != nullptr) refresh(m_model.makeProject().slides);
            });
        // Kind and duration are separate overrides, and the section can be reset when either is
        // set, so both are cleared together.
        m_transitionSection->setReset([this, id] {
            m_model.update(id, [](SlideItem& item) {
                item.transition.reset();
                item.transitionDuration.reset();
            });
        });
        column->addWidget(m_transitionSection);
    }
    column->addStretch(1);
}

// Needs effective.transition to hold a value; refresh checks that before calling.
void SlideInspector::fillKindMenu(const SlideItem& item, const Slide& effective) {
    QMenu* menu = m_kind->menu();
    menu->clear();
    // Clearing the menu does not remove the action group, which is a child of the menu, so without
    // this one more group would pile up with each refill.
    qDeleteAll(menu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    const Uuid id = item.id;
    const QString playing = label(effective.transition->kind);
    auto* group = new QActionGroup(menu);
    QAction* preset = menu->addAction(QStringLiteral("Theo preset (") + playing + QStringLiteral(")"));
    preset->setCheckable(true);
    // Checked when there is no override. The entry's text names the kind that is playing, so an
    // override shows its own kind there too.
    preset->setChecked(!item.transition);
    group->addAction(preset);
    connect(preset, &QAction::triggered, this,
            [this, id] { m_model.update(id, [](SlideItem& slide) { slide.transition.reset(); }); });
    menu->addSeparator();
    for (TransitionKind kind : slideengine::allTransitionKinds) {
        QAction* action = menu->addAction(symbolIcon(symbol(kind)), label(kind));
        action->setCheckable(true);
        // An empty optional equals no kind, so without an override none of these is checked and
        // the exclusive group leaves the mark on the preset entry.
        action->setChecked(item.transition == kind);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, id, kind] {
            m_model.update(id, [kind](SlideItem& slide) { slide.transition = kind; });
        });
    }
}

// Copies the model's state into the controls that exist at the moment. It may be called from
// inside a section's builder, halfway through buildSlide, so sections and their controls are
// tested separately.
void SlideInspector::refresh(const std::vector<Slide>& slides) {
    if (m_face.face != Face::slide) return;
    const SlideItem* item = shownItem();
    const auto index = m_model.selectedIndex();
    // Slides are matched to items by position, so a missing item, no selection or an index past
    // the built slides leaves the controls as they are.
    if (item == nullptr || !index || static_cast<std::size_t>(*index) >= slides.size()) return;
    const Slide& effective = slides[static_cast<std::size_t>(*index)];
    const int count = static_cast<int>(m_model.items().size());

    m_photo->setPhotos({item->info.url});
    // Drops only the last suffix: "beach.final.jpg" is titled "beach.final".
    m_summary->setTitle(
        QFileInfo(QUrl(QString::fromStdString(item->info.url)).fileName()).completeBaseName());
    m_summary->setLines(headerLines(item->info, *index, count));

    // A section's builder runs inside its constructor, before the pointer is stored.
    if (m_timing != nullptr) m_timing->setCanReset(item->duration.has_value());
    // Stands for the note as well, since the builder makes both before it calls refresh.
    if (m_duration) {
        // Shows the override if there is one, otherwise the duration the project gave the slide.
        m_duration->setValue(binding(item->id, &SlideItem::duration, effective.duration).get());
        // An override takes the slide out of the automatic division, so the note then disappears
        // even while the music fit is on.
        m_fittedNote->setVisible(m_model.fitMusic() && !item->duration);
    }
    if (m_motionSection != nullptr)
        m_motionSection->setCanReset(item->motion != MotionChoice::automatic ||
                                     item->layout != LayoutChoice::automatic);
    // One test covers all three controls, made together in the same builder.
    if (m_motion) {
        m_motion->setSelection(int(item->motion));
        m_layout->setSelection(int(item->layout));
        m_current->setText(describe(effective));
    }
    if (m_transitionSection != nullptr && effective.transition) {
        // The index counts from 0 and the title names the following slide: index 2 is slide 3, so
        // it reads "slide 4".
        m_transitionSection->setTitle(QStringLiteral("Chuyển cảnh sang slide ") +
                                      QString::number(*index + 2));
        m_transitionSection->setCanReset(item->transition || item->transitionDuration);
        if (m_kind) {
            m_kind->setTitle(item->transition
                                 ? label(*item->transition)
                                 : QStringLiteral("Theo preset · ") + label(effective.transition->kind));
            const MenuFor shown{item->transition, effective.transition->kind};
            // Refilling deletes the menu's actions, so it is done only when the override or the
            // playing kind has changed and not on every model signal. Both parts matter: the
            // override moves the check mark, and the playing kind is in the preset entry's text.
            if (m_menuFor != shown) {
                m_menuFor = shown;
                fillKindMenu(*item, effective);
            }
            m_transitionDuration->setValue(
                binding(item->id, &SlideItem::transitionDuration, effective.transition->duration).get());
        }
    }
}

} // namespace velmora
