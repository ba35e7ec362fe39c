// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ExportProgressView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "engine/SlideshowRenderer.h"

namespace velmora {

ExportProgressView::ExportProgressView(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_phase(new QLabel(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    m_phase->setTextFormat(Qt::PlainText);
    m_phase->setFont(Theme::title());
    column->addWidget(m_phase);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Huỷ"), this);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (auto* renderer = m_model.renderer()) renderer->cancel();
    });

    connect(&m_model, &AppModel::exportPhaseChanged, this, &ExportProgressView::showProgress);
    connect(&m_model, &AppModel::exportProgressChanged, this, &ExportProgressView::showProgress);
    showProgress();
}

void ExportProgressView::showProgress() {
    QString text = m_model.exportPhase();
    if (const auto& progress = m_model.exportProgress(); progress && progress->totalFrames > 0)
        text += QStringLiteral(" %1%").arg(static_cast<int>(progress->fraction() * 100));
    m_phase->setText(text);
}

} // namespace velmora
