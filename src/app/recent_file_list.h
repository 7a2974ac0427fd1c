#pragma once

#include "model/settings_catalogue.h"

#include <QString>
#include <QStringList>

namespace q720 {

class AppSettings;

// The most recently opened or saved files, newest first, kept as settings::RecentFile.
class RecentFileList {
public:
    static constexpr int kSize = settings::kRecentFileCount;

    void Load(const AppSettings& settings);
    void Save(AppSettings& settings) const;

    // Puts the file first; an entry for the same file moves up instead of appearing twice.
    void Add(const QString& path);
    void Remove(int index);
    const QStringList& Entries() const { return entries_; }
    // The menu text of an entry: its number as mnemonic and the path.
    QString MenuText(int index) const;

private:
    QStringList entries_;
};

} // namespace q720
