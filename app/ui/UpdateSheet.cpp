// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/UpdateSheet.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/kit/Settings.h"
#include "app/kit/Theme.h"
#include "app/ui/SettingKeys.h"
#include "app/update/Updater.h"

namespace velmora {

UpdateSheet::UpdateSheet(AppModel& model, Updater& updater, Settings& settings, QWidget* parent)
    : QWidget(parent), m_model(model), m_updater(updater), m_settings(settings), m_title(new QLabel(this)),
      m_detail(new QLabel(this)), m_autoCheck(new QCheckBox(QStringLiteral("Tự kiểm tra"), this)) {
    setMinimumWidth(460);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(8);
    m_title->setFont(Theme::font(15, Theme::Weight::semibold));
    m_title->setTextFormat(Qt::PlainText);
    m_detail->setTextFormat(Qt::PlainText);
    m_detail->setWordWrap(true);
    column->addWidget(m_title);
    column->addWidget(m_detail);
    column->addStretch(1);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_autoCheck);
    bar->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Đóng"), this);
    bar->addWidget(close);
    column->addLayout(bar);

    m_autoCheck->setChecked(autoCheck());
    connect(m_autoCheck, &QCheckBox::toggled, this, &UpdateSheet::setAutoCheck);
    connect(&m_settings, &Settings::changed, this, [this](const QString& key) {
        if (key != SettingKey::updateAutoCheck) return;
        const QSignalBlocker quiet(m_autoCheck);
        m_autoCheck->setChecked(autoCheck());
    });
    connect(close, &QPushButton::clicked, &m_updater, &Updater::close);
    connect(&m_updater, &Updater::phaseChanged, this, &UpdateSheet::showPhase);
    showPhase();
}

bool UpdateSheet::autoCheck() const {
    return m_settings.boolValue(SettingKey::updateAutoCheck, true);
}

void UpdateSheet::setAutoCheck(bool on) {
    m_settings.setValue(SettingKey::updateAutoCheck, on);
}

void UpdateSheet::showPhase() {
    const Updater::Phase& phase = m_updater.phase();
    using Kind = Updater::Phase::Kind;
    switch (phase.kind()) {
    case Kind::idle:
    case Kind::checking:
        m_title->setText(QStringLiteral("Đang kiểm tra bản mới…"));
        m_detail->clear();
        break;
    case Kind::upToDate:
        m_title->setText(QStringLiteral("Bạn đang dùng bản mới nhất"));
        m_detail->clear();
        break;
    case Kind::available:
    case Kind::downloading:
    case Kind::installing:
        m_title->setText(QStringLiteral("Có bản mới"));
        m_detail->clear();
        break;
    case Kind::failed:
        m_title->setText(QStringLiteral("Không kiểm tra được bản mới"));
        m_detail->setText(phase.text());
        break;
    }
}

} // namespace velmora
