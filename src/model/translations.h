#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <vector>

namespace q720 {

// The languages the programs can speak: English, in which every text is written, and German.
inline constexpr char kEnglish[] = "en";
inline constexpr char kGerman[] = "de";

// The language of the user interface: a setting "en" or "de" names it; anything else (empty, the
// default) follows the system's, given as QLocale::system().uiLanguages() lists it (from
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG): German when its first language is, English otherwise.
QString ChooseLanguage(const QString& setting, const QStringList& uiLanguages);
// The same for the running process's system locale.
QString ChooseLanguage(const QString& setting);

// The folder of the program's .qm files: share/q720/translations beside the programs' folder, in
// the build tree as installed.
QString TranslationsFolder();

// Installs the program's translation into a language and Qt's own (the standard dialogs and
// buttons) for as long as it lives; English installs nothing. Made before any window or text.
class Translations {
public:
    explicit Translations(const QString& language);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The program's own translation was found and installed (always true for English).
    bool Loaded() const { return loaded_; }
    // Why the program's translation is missing, for a line on standard error.
    QString Problem() const { return problem_; }

private:
    std::vector<std::unique_ptr<QTranslator>> installed_;
    bool loaded_ = true;
    QString problem_;
};

} // namespace q720
