#include "app_fixture.h"
#include "dialogs/every_window.h"

#include "model/translations.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QToolBar>
#include <QXmlStreamReader>
#include <vector>

using namespace q720;
using namespace q720::test;

namespace {

TEST(ChooseLanguage, TheSettingNamesItElseTheSystemsFirstLanguage) {
    const struct {
        const char* setting;
        QStringList system;
        const char* chosen;
    } cases[] = {
        {"", {"de-DE"}, kGerman},
        {"", {"de"}, kGerman},
        {"", {"de-AT", "en-US"}, kGerman},
        {"", {"en-US", "de-DE"}, kEnglish},
        {"", {"C"}, kEnglish},
        {"", {"fr-FR"}, kEnglish},
        {"", {}, kEnglish},
        {"", {"dea"}, kEnglish},
        {"en", {"de-DE"}, kEnglish},
        {"de", {"en-US"}, kGerman},
        {"fr", {"de-DE"}, kGerman}, // no translation of its own: the system's
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseLanguage(QString::fromLatin1(c.setting), c.system), c.chosen)
            << c.setting << " " << c.system.join(',').toStdString();
}

// The texts of the translators' file with their German translations.
struct Translation {
    QString english;
    QString german;
};

std::vector<Translation> ReadTranslations() {
    std::vector<Translation> entries;
    QFile file(QStringLiteral(Q720_TRANSLATIONS_FILE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << Q720_TRANSLATIONS_FILE;
    QXmlStreamReader xml(&file);
    Translation entry;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            entry.english = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            entry.german = xml.readElementText();
            entries.push_back(entry);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

// A shown text without the mnemonic marks.
QString Plain(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// What the texts of one language may be: its own texts, each %1 standing for any value; and
// what they must never be: the other language's text where the two differ.
class LanguageTexts {
public:
    explicit LanguageTexts(bool german) {
        QSet<QString> other;
        for (const Translation& t : ReadTranslations()) {
            const QString own = Plain(german ? t.german : t.english);
            QStringList parts = own.split(QRegularExpression(QStringLiteral("%\\d")));
            for (QString& part : parts)
                part = QRegularExpression::escape(part);
            const QString pattern = parts.join(QStringLiteral(".*"));
            for (const QString& part : own.split(QLatin1Char('|'))) // list headers
                own_.insert(part);
            patterns_.push_back(QRegularExpression(QStringLiteral("^(?:%1)$").arg(pattern),
                                                   QRegularExpression::DotMatchesEverythingOption));
            if (t.english != t.german)
                other.insert(Plain(german ? t.english : t.german));
        }
        // Qt's own buttons, which its translation turns German.
        if (german)
            for (const char* english : {"Cancel", "Close", "Open", "Save", "Help", "Yes", "No"})
                other.insert(QString::fromLatin1(english));
        for (const QString& text : other)
            if (!own_.contains(text))
                foreign_.insert(text);
    }

    bool Own(const QString& text) const {
        if (own_.contains(text))
            return true;
        return std::any_of(
            patterns_.cbegin(), patterns_.cend(),
            [&text](const QRegularExpression& p) { return p.match(text).hasMatch(); });
    }
    bool Foreign(const QString& text) const { return foreign_.contains(text); }

private:
    QSet<QString> own_;
    std::vector<QRegularExpression> patterns_;
    QSet<QString> foreign_;
};

// A value rather than a text: numbers, paths and file names, the instrument's abbreviations.
bool IsValue(const QString& text) {
    static const QRegularExpression value(
        QStringLiteral("^[^A-Za-z\\x{00C0}-\\x{024F}]*$|/|\\.qxc$|^[A-Z0-9]{1,4}$"));
    return value.match(text).hasMatch();
}

// A button of Qt's own (OK, Cancel, Close), translated by Qt's translation.
bool IsQtButton(QWidget* button) {
    auto* box = qobject_cast<QDialogButtonBox*>(button->parentWidget());
    return box && box->standardButton(qobject_cast<QAbstractButton*>(button)) !=
                      QDialogButtonBox::NoButton;
}

struct Shown {
    QString where;
    QString text;
    // Made by the program (a label, a title, a menu entry): it must be one of the language's
    // texts. A list's rows may hold values, so they only must not be the other language's.
    bool ours;
};

void Add(std::vector<Shown>& shown, const QString& where, const QString& text, bool ours) {
    const QString plain = Plain(text).trimmed();
    if (!plain.isEmpty() && !IsValue(plain))
        shown.push_back({where, plain, ours});
}

void AddItems(std::vector<Shown>& shown, const QString& where, const QAbstractItemModel& model) {
    for (int column = 0; column < model.columnCount(); ++column)
        Add(shown, where + " header", model.headerData(column, Qt::Horizontal).toString(), true);
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            Add(shown, where + " row", model.index(row, column).data().toString(), false);
}

// The texts a user reads in the window: its title, labels, buttons, check boxes and radio
// buttons, group boxes, the entries of its lists and their headers, its menus.
// The main window's title is the document's name with the program's.
std::vector<Shown> ShownTexts(QWidget& window, const QString& name, bool titled = true) {
    std::vector<Shown> shown;
    if (titled)
        Add(shown, name + " title", window.windowTitle(), true);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || !w->isVisibleTo(&window))
            continue;
        const QString where = name + " " + QString::fromLatin1(w->metaObject()->className());
        if (auto* label = qobject_cast<QLabel*>(w))
            Add(shown, where, label->text(), true);
        else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // A toolbar button shows its command's menu text, walked with the menus.
            if (!qobject_cast<QToolBar*>(w->parentWidget()))
                Add(shown, where, button->text(), !IsQtButton(w));
        } else if (auto* group = qobject_cast<QGroupBox*>(w))
            Add(shown, where, group->title(), true);
        else if (auto* list = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < list->count(); ++i)
                Add(shown, where, list->itemText(i), !list->isEditable());
        else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
            AddItems(shown, where, *view->model());
    }
    if (auto* bar = window.findChild<QMenuBar*>())
        for (QAction* title : bar->actions()) {
            Add(shown, name + " menu bar", title->text(), true);
            if (QMenu* menu = title->menu()) {
                emit menu->aboutToShow();
                for (QAction* entry : menu->actions())
                    if (!entry->isSeparator() && entry->isVisible())
                        Add(shown, name + " menu " + Plain(title->text()), entry->text(), true);
            }
        }
    return shown;
}

void ExpectLanguage(const std::vector<Shown>& shown, const LanguageTexts& language) {
    for (const Shown& s : shown) {
        if (language.Foreign(s.text))
            ADD_FAILURE() << s.where.toStdString() << ": \"" << s.text.toStdString()
                          << "\" is the other language's text";
        else if (s.ours && !language.Own(s.text))
            ADD_FAILURE() << s.where.toStdString() << ": \"" << s.text.toStdString()
                          << "\" is no text of the translators' file";
    }
}

// Numbers keep the instrument's decimal point whatever the language and the locale.
void ExpectDecimalPoints(QWidget& window, const QString& name) {
    static const QRegularExpression comma(QStringLiteral("^-?\\d+,\\d+$"));
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>())
        EXPECT_FALSE(comma.match(edit->text()).hasMatch())
            << name.toStdString() << ": " << edit->text().toStdString();
}

struct Locale {
    const char* name;
    const char* lang;    // LANG; LC_ALL, LC_MESSAGES and LANGUAGE unset
    const char* setting; // "Settings"/"Language", nullptr: not in the store
    const char* expected;
};

const Locale kLocales[] = {
    {"GermanSystem", "de_DE.UTF-8", nullptr, kGerman},
    {"EnglishSystem", "C", nullptr, kEnglish},
    {"SettingEmptyFollowsTheSystem", "de_DE.UTF-8", "", kGerman},
    {"GermanSettingOnAnEnglishSystem", "C", "de", kGerman},
    {"EnglishSettingOnAGermanSystem", "de_DE.UTF-8", "en", kEnglish},
};

class LanguageChoice : public AppTest, public ::testing::WithParamInterface<Locale> {};

// The test runs itself in a child process with the locale's variables, and there walks the
// windows: the language is chosen once, as the program starts.
TEST_P(LanguageChoice, TheWindowsFollowTheLocaleUnlessTheSettingNamesALanguage) {
    const QString expected = qEnvironmentVariable("Q720_EXPECTED_LANGUAGE");
    if (expected.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(QString::fromLatin1(variable));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(GetParam().lang));
        env.insert(QStringLiteral("Q720_EXPECTED_LANGUAGE"),
                   QString::fromLatin1(GetParam().expected));
        if (GetParam().setting)
            env.insert(QStringLiteral("Q720_LANGUAGE_SETTING"),
                       QString::fromLatin1(GetParam().setting));
        const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
        RunSelf(QString::fromLatin1(self->test_suite_name()) + u'.' +
                    QString::fromLatin1(self->name()),
                env);
        return;
    }
    if (qEnvironmentVariableIsSet("Q720_LANGUAGE_SETTING"))
        Set(QStringLiteral("Settings"), QStringLiteral("Language"),
            qEnvironmentVariable("Q720_LANGUAGE_SETTING"));
    // As the program starts: the language before any window.
    ASSERT_EQ(settings->Language(), expected);
    const Translations translations(settings->Language());
    ASSERT_TRUE(translations.Loaded()) << translations.Problem().toStdString();
    const LanguageTexts language(expected == QLatin1String(kGerman));

    ASSERT_TRUE(Start());
    ExpectLanguage(ShownTexts(Frame(), QStringLiteral("main window"), false), language);
    ExpectDecimalPoints(Frame(), QStringLiteral("main window"));
    for (const WindowCase& c : EveryWindow()) {
        WindowContext context;
        std::unique_ptr<QWidget> window = ShowWindow(c, context);
        ExpectLanguage(ShownTexts(*window, QString::fromLatin1(c.name)), language);
        ExpectDecimalPoints(*window, QString::fromLatin1(c.name));
    }
}

INSTANTIATE_TEST_SUITE_P(, LanguageChoice, ::testing::ValuesIn(kLocales),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
