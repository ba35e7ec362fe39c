// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's list of recently used files ("recently-used.xbel" in the user's
// data folder), which file managers and file choosers show. A file added again
// moves to the front with a new time; entries of other applications are kept as
// they were. A list that cannot be read is left alone rather than replaced.
#pragma once

#include <QDateTime>
#include <QString>

namespace velmora {

class RecentlyUsedList {
  public:
    // listPath: the XBEL file; empty means the user's own list.
    explicit RecentlyUsedList(QString listPath = {});

    static QString defaultPath();
    const QString& path() const { return m_path; }

    // Records that Velmora used the file (an absolute path) at `when`. False when the
    // list could not be read or written; the list is then unchanged.
    bool add(const QString& filePath, const QString& mimeType, const QDateTime& when) const;

  private:
    QString m_path;
};

} // namespace velmora
