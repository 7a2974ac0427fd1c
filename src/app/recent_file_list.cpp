/*
 * Keeps the recent-file entries in step with the settings: Load reads the numbered keys and skips
 * empty ones, Add stores absolute paths without duplicates, and Save writes the list back.
 */
#include "app/recent_file_list.h"

#include "app/app_settings.h"

#include <QDir>
#include <QFileInfo>

namespace q720 {

namespace {
// Relative and absolute spellings of one file compare equal because both sides become absolute
// paths first.
bool SameFile(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
} // namespace

void RecentFileList::Load(const AppSettings& settings) {
    entries_.clear();
    for (int i = 0; i < kSize; ++i) {
        const QString path = settings.Get(settings::RecentFile(i));
        if (!path.isEmpty())
            entries_.append(path);
    }
}

void RecentFileList::Save(AppSettings& settings) const {
    // Keys past the list's end are removed, so a shortened list leaves no stale entries behind.
    for (int i = 0; i < kSize; ++i) {
        if (i < entries_.size())
            settings.Set(settings::RecentFile(i), entries_[i]);
        else
            settings.Remove(settings::RecentFile(i));
    }
}

void RecentFileList::Add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (int i = entries_.size() - 1; i >= 0; --i)
        if (SameFile(entries_[i], absolute))
            entries_.removeAt(i);
    entries_.prepend(absolute);
    while (entries_.size() > kSize)
        entries_.removeLast();
}

void RecentFileList::Remove(int index) {
    if (index >= 0 && index < entries_.size())
        entries_.removeAt(index);
}

QString RecentFileList::MenuText(int index) const {
    QString path = QDir::toNativeSeparators(entries_.value(index));
    // A literal '&' would otherwise become a mnemonic; for example, index 0 with the path "a&b"
    // gives "&1 a&&b".
    path.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(path);
}

} // namespace q720
