#pragma once

#include "model/config.h"
#include "model/config_fields.h"
#include "string_ids.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QButtonGroup;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QRadioButton;

namespace q720 {

class IUserMessages;

// What every configuration dialog shares: one member per control, pull and push between
// controls and members, the keystroke rules on every change, the display-format rewrite on
// focus loss and the range rules on OK. The fields come from the field table by control ID;
// the keystroke rules run in the order the dialog adds its edits, the rules on OK in the order
// the dialog's rule table gives.
class ConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    // `dialog` is the one every control's field belongs to.
    ConfigurationDialog(ConfigDialog dialog, IUserMessages& messages, QWidget* parent = nullptr);

    // The dialog's rules in their order, then pull and close with OK; a broken rule keeps the
    // dialog open.
    void accept() override;

    // The control of this ID: its object name is "control<id>".
    QWidget* Control(int id) const;
    const QString& Text(int id) const;
    int Position(int id) const;

protected:
    // The controls, each with its field from the field table. Lists take the field's code
    // texts as items unless given other ones.
    QLineEdit* AddEdit(int id);
    QComboBox* AddList(int id);
    QComboBox* AddList(int id, const QStringList& items);
    // Two radio buttons whose position (0 or 1) is the field's code; the field is that of the
    // first. A click pulls before any handler the dialog connects itself.
    std::array<QRadioButton*, 2> AddRadioGroup(int firstId, int secondId);
    // OK (1, the default button) and Cancel (2).
    QDialogButtonBox* AddOkCancel();
    // A static, group box or button only needs its name.
    template <class W> W* Named(W* widget, int id) {
        SetControlName(widget, id);
        return widget;
    }

    // Every control's member from the parameter set (numbers in their display format, codes
    // as list positions), then push.
    void LoadFields(const CConfig& config);
    void SetText(int id, const QString& text);
    // A list's or radio group's position, shown at once; -1 shows no item.
    void SetPosition(int id, int position);
    // Stores the member of one control into its parameter through SetIfChanged.
    void WriteField(CConfig& config, int id) const;

    void Pull();
    void Push();

    // Size in dialog units, grown to what the layout needs.
    void SetDialogSize(int widthUnits, int heightUnits);

private:
    struct Edit {
        int id;
        QLineEdit* edit;
        const ConfigField* field;
        int element;
        QString text;
    };
    struct List {
        int id;
        QComboBox* box;
        const ConfigField* field;
        int element;
        int position;
    };

    struct Radio {
        int id;
        std::array<QRadioButton*, 2> buttons;
        QButtonGroup* group;
        const ConfigField* field;
        int element;
        int position;
    };

    static void SetControlName(QWidget* widget, int id);
    const ConfigField& ControlField(int id, int* element) const;
    void SetTabStop(const Radio& radio);
    const Edit* FindEdit(int id) const;
    const List* FindList(int id) const;
    const Radio* FindRadio(int id) const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OnTextChanged();
    void OnFocusLost();
    void RunKeystrokeRules() const;
    void RunRangeRules() const;

    const ConfigDialog dialog_;
    IUserMessages& messages_;
    std::vector<Edit> edits_;
    std::vector<List> lists_;
    std::vector<Radio> radios_;
    // Set while members and controls are exchanged: the controls' own notifications are
    // ignored then.
    bool exchanging_ = false;
};

} // namespace q720
