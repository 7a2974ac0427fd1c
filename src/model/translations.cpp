/*
 * Picks the interface language and installs Qt translators for it. ChooseLanguage gives "en" or
 * "de". A Translations object built with that language loads q720_<language>.qm from
 * TranslationsFolder. Only when that load succeeds does it also load qtbase_<language> from Qt's
 * translations path. Every translator it installed is removed again when the object is destroyed.
 */
#include "model/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>

namespace q720 {

QString ChooseLanguage(const QString& setting, const QStringList& uiLanguages) {
    // With an empty setting, {"de-AT", "en-US"} gives "de", but {"fr-FR", "de-DE"} gives "en"
    // because only the first entry is checked. An empty list gives "en", since value(0) is then an
    // empty string.
    if (setting == QLatin1String(kEnglish) || setting == QLatin1String(kGerman))
        return setting;
    const QString first = uiLanguages.value(0);
    const bool german = first == QLatin1String(kGerman) || first.startsWith(QLatin1String("de-")) ||
                        first.startsWith(QLatin1String("de_"));
    return QLatin1String(german ? kGerman : kEnglish);
}

QString ChooseLanguage(const QString& setting) {
    return ChooseLanguage(setting, QLocale::system().uiLanguages());
}

QString TranslationsFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QLatin1String(Q720_TRANSLATIONS_DIR));
}

Translations::Translations(const QString& language) {
    // English is the source language, so nothing is loaded and loaded_ keeps its default of true.
    if (language == QLatin1String(kEnglish))
        return;
    auto own = std::make_unique<QTranslator>();
    const QString folder = TranslationsFolder();
    loaded_ = own->load(QStringLiteral("q720_") + language, folder);
    if (!loaded_) {
        // All English rather than Qt's buttons alone in the other language.
        problem_ = QStringLiteral("the translation q720_%1.qm is not in %2: the texts stay English")
                       .arg(language, QDir::toNativeSeparators(folder));
        return;
    }
    QCoreApplication::installTranslator(own.get());
    // installed_ owns the translator, so it stays alive while installed; the destructor uninstalls
    // it before the pointer frees it.
    installed_.push_back(std::move(own));
    // Qt's own texts (standard buttons, file and print dialogs); without them they stay English.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_") + language,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        installed_.push_back(std::move(qt));
    }
}

Translations::~Translations() {
    for (const auto& translator : installed_)
        QCoreApplication::removeTranslator(translator.get());
}

} // namespace q720
