/*
 * Base for the configuration dialogs. Each control is registered with an id that the field table
 * maps to a config member and element, and the dialog caches a text or position for each control.
 * Pull copies the widgets into that cache and Push copies it back, both while exchanging_ is set
 * so the signals their changes raise do not loop. LoadFields fills the cache from a CConfig, and
 * keystroke rules run on every edit change. Edits are normalised when one loses focus, range rules
 * run on OK, and WriteField stores a control's cached value into the config.
 */
#include "dialogs/config_dialog.h"

#include "dialogs/dialog_units.h"
#include "entry/dialog_rules.h"
#include "entry/entry_errors.h"
#include "entry/field_check.h"
#include "entry/field_text.h"
#include "entry/formats.h"
#include "model/codepage.h"
#include "model/config_fields.h"
#include "model/string_table.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <type_traits>
#include <utility>

namespace q720 {

namespace {

// The text as the display format writes it again; a name is cut at its first blank.
QString NormalForm(const ConfigField& field, const QString& text) {
    // Code fields have no text form and come back unchanged.
    switch (field.format) {
    case ValueFormat::General:
        return FormatReal(TextToReal(text));
    case ValueFormat::Fixed1:
        return FormatFixed(TextToReal(text), 1);
    case ValueFormat::Fixed2:
        return FormatFixed(TextToReal(text), 2);
    case ValueFormat::Integer:
        return FormatLong(TextToLong(text));
    case ValueFormat::Text:
        return TextUpToBlank(text);
    case ValueFormat::Code:
        break;
    }
    return text;
}

} // namespace

ConfigurationDialog::ConfigurationDialog(ConfigDialog dialog, IUserMessages& messages,
                                         QWidget* parent)
    : QDialog(parent), dialog_(dialog), messages_(messages) {}

const ConfigField& ConfigurationDialog::ControlField(int id, int* element) const {
    const ConfigField* field = FieldOfControl(id, element);
    Q_ASSERT_X(field, "ConfigurationDialog", "control without a field in the field table");
    // The rules on OK are those of this dialog's fields only.
    Q_ASSERT_X(field->dialog == dialog_, "ConfigurationDialog", "control of another dialog");
    return *field;
}

void ConfigurationDialog::SetControlName(QWidget* widget, int id) {
    widget->setObjectName(QStringLiteral("control%1").arg(id));
}

QWidget* ConfigurationDialog::Control(int id) const {
    // Finds only widgets named control<id>, the way SetControlName names them.
    return findChild<QWidget*>(QStringLiteral("control%1").arg(id));
}

const ConfigurationDialog::Edit* ConfigurationDialog::FindEdit(int id) const {
    for (const Edit& e : edits_)
        if (e.id == id)
            return &e;
    return nullptr;
}

const ConfigurationDialog::List* ConfigurationDialog::FindList(int id) const {
    for (const List& l : lists_)
        if (l.id == id)
            return &l;
    return nullptr;
}

const ConfigurationDialog::Radio* ConfigurationDialog::FindRadio(int id) const {
    for (const Radio& r : radios_)
        if (r.id == id)
            return &r;
    return nullptr;
}

const QString& ConfigurationDialog::Text(int id) const {
    static const QString kNone;
    const Edit* e = FindEdit(id);
    // An id that is not an edit gives an empty text.
    return e ? e->text : kNone;
}

int ConfigurationDialog::Position(int id) const {
    if (const List* l = FindList(id))
        return l->position;
    const Radio* r = FindRadio(id);
    // Lists are searched before radio groups; an unknown id gives -1.
    return r ? r->position : -1;
}

QLineEdit* ConfigurationDialog::AddEdit(int id) {
    int element = 0;
    const ConfigField& field = ControlField(id, &element);
    auto* edit = Named(new QLineEdit(this), id);
    edits_.push_back({id, edit, &field, element, {}});
    // Every text change runs the keystroke rules, and the filter catches the focus leaving the
    // edit.
    connect(edit, &QLineEdit::textChanged, this, &ConfigurationDialog::OnTextChanged);
    edit->installEventFilter(this);
    return edit;
}

QComboBox* ConfigurationDialog::AddList(int id) {
    int element = 0;
    const ConfigField& field = ControlField(id, &element);
    QStringList items;
    // One item per code, so an index read from the box is the code itself.
    for (int code = 0; code < field.codeCount; ++code)
        items << CodeText(field, static_cast<uint8_t>(code));
    return AddList(id, items);
}

QComboBox* ConfigurationDialog::AddList(int id, const QStringList& items) {
    int element = 0;
    const ConfigField& field = ControlField(id, &element);
    auto* box = Named(new QComboBox(this), id);
    box->addItems(items);
    lists_.push_back({id, box, &field, element, 0});
    // User selections refresh the cache, while changes made by Push are ignored through
    // exchanging_.
    connect(box, &QComboBox::currentIndexChanged, this, [this] {
        if (!exchanging_)
            Pull();
    });
    return box;
}

std::array<QRadioButton*, 2> ConfigurationDialog::AddRadioGroup(int firstId, int secondId) {
    int element = 0;
    const ConfigField& field = ControlField(firstId, &element);
    const std::array<QRadioButton*, 2> buttons{Named(new QRadioButton(this), firstId),
                                               Named(new QRadioButton(this), secondId)};
    // Its own group, so two groups never uncheck each other whatever their parents.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* button : buttons) {
        group->addButton(button);
        connect(button, &QRadioButton::clicked, this, [this] {
            if (!exchanging_)
                Pull();
        });
    }
    // The group is registered under the first id only, so Position, SetPosition and WriteField
    // find it by that id. The checked button's index, 0 or 1, is its position.
    radios_.push_back({firstId, buttons, group, &field, element, 0});
    return buttons;
}

QDialogButtonBox* ConfigurationDialog::AddOkCancel() {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK is the default button, so Enter runs accept and its range rules.
    Named(buttons->button(QDialogButtonBox::Ok), 1)->setDefault(true);
    Named(buttons->button(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &ConfigurationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ConfigurationDialog::reject);
    return buttons;
}

void ConfigurationDialog::LoadFields(const CConfig& config) {
    // Each edit gets its value's display text, and each list and group gets its code.
    for (Edit& e : edits_)
        e.text = ValueText(config, *e.field, e.element);
    for (List& l : lists_)
        l.position = CodeOf(config, *l.field, l.element);
    for (Radio& r : radios_)
        r.position = CodeOf(config, *r.field, r.element);
    Push();
}

void ConfigurationDialog::SetText(int id, const QString& text) {
    // Every control with this id is updated, then all widgets are refreshed from the cache.
    for (Edit& e : edits_)
        if (e.id == id)
            e.text = text;
    Push();
}

void ConfigurationDialog::SetPosition(int id, int position) {
    for (List& l : lists_)
        if (l.id == id)
            l.position = position;
    for (Radio& r : radios_)
        if (r.id == id)
            r.position = position;
    Push();
}

void ConfigurationDialog::WriteField(CConfig& config, int id) const {
    const Edit* edit = FindEdit(id);
    const List* list = FindList(id);
    const Radio* radio = FindRadio(id);
    const ConfigField* found = edit    ? edit->field
                               : list  ? list->field
                               : radio ? radio->field
                                       : nullptr;
    // An id that is not a control of this dialog writes nothing.
    if (!found)
        return;
    const ConfigField& field = *found;
    const int element = edit ? edit->element : list ? list->element : radio->element;
    const QString text = edit ? edit->text : QString();
    // A list that shows no item keeps its stored code as its position.
    const auto code = static_cast<uint8_t>(list    ? list->position
                                           : radio ? radio->position
                                                   : TextToLong(text));
    // The member's type decides the conversion: text goes in as CP1252, reals and integers are
    // parsed from the edit, codes come from the position, and four-element members are written at
    // the control's element.
    std::visit(
        [&](auto member) {
            auto& v = config.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QByteArray>)
                config.SetIfChanged(v, ToCp1252(text));
            else if constexpr (std::is_same_v<T, double>)
                config.SetIfChanged(v, TextToReal(text));
            else if constexpr (std::is_same_v<T, int32_t>)
                config.SetIfChanged(v, TextToLong(text));
            else if constexpr (std::is_same_v<T, uint8_t>)
                config.SetIfChanged(v, code);
            else if constexpr (std::is_same_v<T, std::array<double, 4>>)
                config.SetIfChanged(v[element], TextToReal(text));
            else
                config.SetIfChanged(v[element], code);
        },
        field.member);
}

void ConfigurationDialog::Pull() {
    // Saving and restoring the flag keeps it set when Pull runs inside another exchange.
    const bool was = std::exchange(exchanging_, true);
    for (Edit& e : edits_)
        e.text = e.edit->text();
    // A list showing no item reports index -1 and keeps its position, so a stored 4 that has no
    // item survives.
    for (List& l : lists_)
        if (l.box->currentIndex() >= 0)
            l.position = l.box->currentIndex();
    // With neither button checked, the stored position stays.
    for (Radio& r : radios_)
        for (int i = 0; i < 2; ++i)
            if (r.buttons[i]->isChecked())
                r.position = i;
    exchanging_ = was;
}

void ConfigurationDialog::Push() {
    const bool was = std::exchange(exchanging_, true);
    // Only a differing text is set, since setText moves the caret to the end.
    for (Edit& e : edits_)
        if (e.edit->text() != e.text)
            e.edit->setText(e.text);
    // A position with no item clears the selection without changing the cached value.
    for (List& l : lists_)
        l.box->setCurrentIndex(l.position >= 0 && l.position < l.box->count() ? l.position : -1);
    for (Radio& r : radios_) {
        // A code outside the group checks neither button, so it passes through unchanged.
        r.group->setExclusive(false);
        for (int i = 0; i < 2; ++i)
            r.buttons[i]->setChecked(r.position == i);
        r.group->setExclusive(true);
        SetTabStop(r);
    }
    exchanging_ = was;
}

void ConfigurationDialog::SetTabStop(const Radio& radio) {
    // Tab enters a group at its checked button, or at the first on the way while none is
    // checked; the arrow keys move within the group.
    QRadioButton* stop = nullptr;
    for (QRadioButton* button : radio.buttons)
        if (button->isChecked())
            stop = button;
    // The search walks the focus chain from the dialog until it comes back round to it.
    for (QWidget* w = nextInFocusChain(); !stop && w != this; w = w->nextInFocusChain())
        for (QRadioButton* button : radio.buttons)
            if (w == button)
                stop = button;
    for (QRadioButton* button : radio.buttons) {
        const int policy = button->focusPolicy();
        // Only the chosen button keeps TabFocus; its other focus bits stay as they were.
        button->setFocusPolicy(static_cast<Qt::FocusPolicy>(
            button == stop ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
    }
}

void ConfigurationDialog::RunKeystrokeRules() const {
    // Edits are checked in the order they were added, and the first failure ends the pass.
    for (const Edit& e : edits_)
        CheckFieldKeystroke(*e.field, e.element, e.id, ToCp1252(e.text));
}

void ConfigurationDialog::RunRangeRules() const {
    RunDialogRules(dialog_, [this](const ConfigField& field, int element) {
        // The rules ask for a field's element by its control id; a control that is not an edit
        // reads as empty.
        return ToCp1252(Text(field.controls[size_t(element)]));
    });
}

void ConfigurationDialog::OnTextChanged() {
    if (exchanging_)
        return;
    // Pull comes first so the rules see the text just typed.
    Pull();
    try {
        RunKeystrokeRules();
    } catch (const CInputException& e) {
        e.ReportError(messages_);
        // The Backspace of a keyboard: it takes the character before the caret, and the
        // change runs the rules again.
        if (auto* edit = qobject_cast<QLineEdit*>(Control(e.ControlId()))) {
            QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier,
                                QStringLiteral("\b"));
            QCoreApplication::sendEvent(edit, &backspace);
        }
    }
}

// Any other focus-out from a filtered edit normalises all edits, not only the one that was left.
bool ConfigurationDialog::eventFilter(QObject* watched, QEvent* event) {
    // A context menu borrows the focus without the field being left.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        OnFocusLost();
    return QDialog::eventFilter(watched, event);
}

void ConfigurationDialog::OnFocusLost() {
    // The error box took the focus: the text under test stays as it is.
    if (exchanging_ || IsMessageBoxActive())
        return;
    Pull();
    // Each edit is rewritten through its display format; for example, a name stops at its first
    // blank.
    for (Edit& e : edits_)
        e.text = NormalForm(*e.field, e.text);
    Push();
}

void ConfigurationDialog::accept() {
    // Pull first so the range rules read what the widgets show.
    Pull();
    try {
        RunRangeRules();
    } catch (const CRangeException& e) {
        e.ReportError(messages_);
        // When a rule fails, the dialog stays open with the focus on the offending control.
        if (QWidget* control = Control(e.ControlId()))
            control->setFocus(Qt::OtherFocusReason);
        return;
    }
    Pull();
    QDialog::accept();
}

void ConfigurationDialog::SetDialogSize(int widthUnits, int heightUnits) {
    QSize size = DialogUnits(*this).Size(QSize(widthUnits, heightUnits));
    // The given size in dialog units, grown to whatever the layout asks for.
    if (layout())
        size = size.expandedTo(layout()->sizeHint());
    setFixedSize(size);
}

} // namespace q720
