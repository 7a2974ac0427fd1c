#pragma once

#include "model/config.h"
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
struct ConfigField;

// What every configuration dialog shares: one member per control, pull and push between
// controls and members, the keystroke rules on every change, the display-format rewrite on
// focus loss and the range rules on OK. The fields come from the field table by control ID;
// the order in which a dialog adds its edits is the order its rules run in.
class ConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    ConfigurationDialog(IUserMessages& messages, QWidget* parent = nullptr);

    // Range rules, then pull and close with OK; a broken rule keeps the dialog open.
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

    // The range rules on OK: by default every field's range in the order the edits were added,
    // then every low/high pair. A dialog with another order runs its own from these steps.
    virtual void RunRangeRules() const;
    void CheckRange(int id) const;
    void CheckPair(int lowId) const;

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
    void SetTabStop(const Radio& radio);
    const Edit* FindEdit(int id) const;
    const List* FindList(int id) const;
    const Radio* FindRadio(int id) const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OnTextChanged();
    void OnFocusLost();
    void RunKeystrokeRules() const;
    void CheckPairOf(const Edit& low) const;

    IUserMessages& messages_;
    std::vector<Edit> edits_;
    std::vector<List> lists_;
    std::vector<Radio> radios_;
    // Set while members and controls are exchanged: the controls' own notifications are
    // ignored then.
    bool exchanging_ = false;
};

} // namespace q720
