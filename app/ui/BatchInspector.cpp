// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/BatchInspector.h"

#include <algorithm>
#include <set>

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorPopup.h"
#include "app/kit/InspectorRow.h"
#include "app/kit/InspectorSection.h"
#include "app/kit/InspectorSummary.h"
#include "app/kit/ValueSlider.h"
#include "app/model/AppModel.h"
#include "app/model/TransitionLabels.h"
#include "app/ui/InspectorText.h"
#include "app/ui/PhotoHeader.h"

namespace velmora {

namespace {

using slideengine::TransitionKind;

// Edits several slides together through one set of controls. Each control passes a small function
// to AppModel::updateSelected(), and the model's signals lead back to refresh(), which reads the
// targets again and sets titles, sliders and reset buttons. The rows of a section are made by the
// callback given to it, so a control can be null for as long as that callback has not run. For
// this reason refresh() tests the pointers, and each callback ends by calling refresh() to fill
// its new controls.
const QString kMixed = QStringLiteral("Nhiều giá trị");

// The targets' items in timeline order, with their indices.
std::vector<std::pair<std::size_t, const SlideItem*>> targets(const AppModel& model) {
    const auto ids = model.editTargets();
    // The set drops duplicate ids, and walking the items rather than the ids gives timeline order.
    // An id with no item is skipped.
    const std::set<slideengine::Uuid> wanted(ids.begin(), ids.end());
    std::vector<std::pair<std::size_t, const SlideItem*>> found;
    const auto& items = model.items();
    // The pointers lead into the model's own list, so the result must be used before that list
    // changes.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (wanted.count(items[i].id) != 0) found.emplace_back(i, &items[i]);
    return found;
}

// Compares every item with the first, which is enough to prove them all equal, and stops at the
// first difference. The label function only ever sees a shared value. Two empty optionals count as
// equal, so slides without their own transition share a title, while one empty and one set give
// kMixed.
template <class Value, class Label>
QString commonTitle(const std::vector<std::pair<std::size_t, const SlideItem*>>& items, Value value,
                    Label label) {
    // Guards the front() call below.
    if (items.empty()) return {};
    const auto first = value(*items.front().second);
    for (const auto& [index, item] : items)
        if (!(value(*item) == first)) return kMixed;
    return label(first);
}

} // namespace

BatchInspector::BatchInspector(AppModel& model, Settings& settings, ThumbnailCache& thumbnails,
                               QWidget* parent)
    : QWidget(parent), m_model(model), m_photos(new PhotoHeader(PhotoHeader::Style::stack, thumbnails, this)),
      m_summary(new InspectorSummary({}, {}, false, {QStringLiteral("Chỉnh hàng loạt")}, this)),
      m_resetAll(new InspectorButton(QStringLiteral("Đặt lại tuỳ chỉnh"))),
      m_remove(new InspectorButton({}, InspectorButton::Kind::normal, true)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_photos);
    column->addWidget(m_summary);

    m_timing = new InspectorSection(settings, QStringLiteral("Thời gian"), {}, [this](QVBoxLayout& rows) {
        m_duration = new ValueSlider(1, 15, 0.1, QStringLiteral("s"), 1);
        // The slider shows a mean, but an edit writes one absolute value to every target:
        // durations of 3 and 5 show as 4, and moving to 4.5 makes both 4.5.
        connect(m_duration, &ValueSlider::valueEdited, this,
                [this](double v) { m_model.updateSelected([v](SlideItem& item) { item.duration = v; }); });
        rows.addWidget(new InspectorRow(QStringLiteral("Thời lượng"), m_duration));
        // Until this callback ran, m_duration was null and refresh() passed it over, so the new
        // slider needs its value now.
        refresh();
    });
    // Emptying the optional removes the override, where writing a number would set one. refresh()
    // tests has_value() to decide whether a reset is on offer.
    m_timing->setReset([this] { m_model.updateSelected([](SlideItem& item) { item.duration.reset(); }); });
    column->addWidget(m_timing);

    m_motionSection =
        new InspectorSection(settings, QStringLiteral("Chuyển động & bố cục"), {}, [this](QVBoxLayout& rows) {
            m_motion = new InspectorPopup({});
            // The choice is captured by value because the action is triggered long after the loop
            // variable is gone.
            for (MotionChoice choice : allMotionChoices)
                connect(m_motion->menu()->addAction(motionLabel(choice)), &QAction::triggered, this,
                        [this, choice] {
                            m_model.updateSelected([choice](SlideItem& item) { item.motion = choice; });
                        });
            rows.addWidget(new InspectorRow(QStringLiteral("Chuyển động"), m_motion));
            m_layout = new InspectorPopup({});
            for (LayoutChoice choice : allLayoutChoices)
                connect(m_layout->menu()->addAction(layoutLabel(choice)), &QAction::triggered, this,
                        [this, choice] {
                            m_model.updateSelected([choice](SlideItem& item) { item.layout = choice; });
                        });
            rows.addWidget(new InspectorRow(QStringLiteral("Bố cục"), m_layout));
            refresh();
        });
    // These two fields have no empty state: automatic is their value for "no override", and
    // refresh() tests for the same value.
    m_motionSection->setReset([this] {
        m_model.updateSelected([](SlideItem& item) {
            item.motion = MotionChoice::automatic;
            item.layout = LayoutChoice::automatic;
        });
    });
    column->addWidget(m_motionSection);

    m_transitionSection =
        new InspectorSection(settings, QStringLiteral("Chuyển cảnh"), {}, [this](QVBoxLayout& rows) {
            m_kind = new InspectorPopup({});
            QMenu* menu = m_kind->menu();
            // Clears the kind only. A transition duration set on the slide stays until the
            // section's reset or the full reset clears it.
            connect(menu->addAction(QStringLiteral("Theo preset")), &QAction::triggered, this,
                    [this] { m_model.updateSelected([](SlideItem& item) { item.transition.reset(); }); });
            menu->addSeparator();
            for (TransitionKind kind : slideengine::allTransitionKinds)
                connect(menu->addAction(symbolIcon(symbol(kind)), label(kind)), &QAction::triggered, this,
                        [this, kind] {
                            m_model.updateSelected([kind](SlideItem& item) { item.transition = kind; });
                        });
            rows.addWidget(new InspectorRow(QStringLiteral("Kiểu"), m_kind));
            m_transitionDuration = new ValueSlider(0.2, 4.0, 0.1, QStringLiteral("s"), 1);
            connect(m_transitionDuration, &ValueSlider::valueEdited, this, [this](double v) {
                m_model.updateSelected([v](SlideItem& item) { item.transitionDuration = v; });
            });
            rows.addWidget(new InspectorRow(QStringLiteral("Thời lượng"), m_transitionDuration));
            refresh();
        });
    m_transitionSection->setReset([this] {
        m_model.updateSelected([](SlideItem& item) {
            item.transition.reset();
            item.transitionDuration.reset();
        });
    });
    column->addWidget(m_transitionSection);

    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(6);
    row->addStretch(1);
    // Both buttons were created without a parent. Adding them to this layout makes the buttons
    // widget their owner.
    row->addWidget(m_resetAll);
    row->addWidget(m_remove);
    row->addStretch(1);
    column->addWidget(buttons);
    column->addStretch(1);
    // Clears in one update what the three section resets clear separately. A new override field
    // has to be added here, to its section's reset and to the own... flags in refresh().
    connect(m_resetAll, &QAbstractButton::clicked, this, [this] {
        // Text layers are not an override: they stay.
        m_model.updateSelected([](SlideItem& item) {
            item.duration.reset();
            item.transition.reset();
            item.transitionDuration.reset();
            item.motion = MotionChoice::automatic;
            item.layout = LayoutChoice::automatic;
        });
    });
    connect(m_remove, &QAbstractButton::clicked, this, [this] { m_model.removeSelected(); });

    // The braced list compiles only while the three signals have the same member pointer type, so
    // a signal with other arguments needs its own connect.
    for (auto signal :
         {&AppModel::previewKeyModified, &AppModel::selectedIDChanged, &AppModel::selectedIDsChanged})
        connect(&m_model, signal, this, &BatchInspector::refresh);
    refresh();
}

void BatchInspector::refresh() {
    const auto items = targets(m_model);
    // Below two targets the page keeps what it last showed. The return also keeps the divisions by
    // items.size() away from zero.
    if (items.size() < 2) return;
    const QString count = QString::number(items.size());
    std::vector<std::string> urls;
    // The cards stop at maxCards, while the title and the remove button give the full count.
    for (const auto& [index, item] : items)
        if (urls.size() < PhotoHeader::maxCards) urls.push_back(item->info.url);
    m_photos->setPhotos(std::move(urls));
    m_summary->setTitle(count + QStringLiteral(" slide đã chọn"));
    m_remove->setText(QStringLiteral("Xoá ") + count + QStringLiteral(" slide"));

    // One target with an override is enough to offer the reset for its section.
    bool ownDuration = false, ownMotion = false, ownTransition = false;
    double transitionSum = 0;
    for (const auto& [index, item] : items) {
        ownDuration = ownDuration || item->duration.has_value();
        ownMotion =
            ownMotion || item->motion != MotionChoice::automatic || item->layout != LayoutChoice::automatic;
        ownTransition = ownTransition || item->transition.has_value() || item->transitionDuration.has_value();
        // A slide without its own transition length counts with the model's: a default of 1.0 and
        // one override of 2.0 average to 1.5.
        transitionSum += item->transitionDuration.value_or(m_model.transitionDuration());
    }
    // If a row callback runs while the constructor is still at work, the sections not yet assigned
    // are null.
    if (m_timing != nullptr) m_timing->setCanReset(ownDuration);
    if (m_motionSection != nullptr) m_motionSection->setCanReset(ownMotion);
    if (m_transitionSection != nullptr) m_transitionSection->setCanReset(ownTransition);

    if (m_duration) {
        // An item's own duration may be empty, so the mean uses the durations of the built
        // project. Its slides are looked up by timeline index, which is why targets() returns
        // indices; an index past the end adds 0.
        const auto slides = m_model.makeProject().slides;
        double sum = 0;
        for (const auto& [index, item] : items)
            sum += index < slides.size() ? slides[index].duration : 0;
        m_duration->setValue(sum / static_cast<double>(items.size()));
    }
    // Testing one pointer covers m_layout as well, since the same callback makes both before it
    // calls refresh(). The same holds for m_kind and m_transitionDuration below.
    if (m_motion) {
        m_motion->setTitle(commonTitle(
            items, [](const SlideItem& item) { return item.motion; }, motionLabel));
        m_layout->setTitle(commonTitle(
            items, [](const SlideItem& item) { return item.layout; }, layoutLabel));
    }
    if (m_kind) {
        m_kind->setTitle(commonTitle(
            items, [](const SlideItem& item) { return item.transition; },
            [](const std::optional<TransitionKind>& kind) {
                return kind ? label(*kind) : QStringLiteral("Theo preset");
            }));
        m_transitionDuration->setValue(transitionSum / static_cast<double>(items.size()));
    }
}

} // namespace velmora
