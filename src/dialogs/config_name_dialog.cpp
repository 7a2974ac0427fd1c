/*
 * Builds the Configuration Name dialog on the shared configuration dialog: one labelled edit for
 * the name and the OK and Cancel buttons. Load fills the edit from the parameter set, and
 * WriteBack stores that one field back.
 */
#include "dialogs/config_name_dialog.h"

#include "dialogs/layout_tab_order.h"
#include "entry/formats.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace q720 {

namespace {
constexpr int kName = 677;
} // namespace

ConfigNameDialog::ConfigNameDialog(IUserMessages& messages, QWidget* parent)
    : ConfigurationDialog(ConfigDialog::ConfigurationName, messages, parent) {
    setObjectName(QStringLiteral("dialog728"));
    setWindowTitle(tr("Configuration  < Configuration Name >"));

    QLineEdit* name = AddEdit(kName);
    auto* label = new QLabel(tr("Configuration Name"), this);
    label->setBuddy(name);

    QDialogButtonBox* buttons = AddOkCancel();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(name);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // Runs after every widget is in the layout, so the tab order can follow the layout.
    SetLayoutTabOrder(this);
    SetDialogSize(190, 65);
}

void ConfigNameDialog::Load(const CConfig& config) {
    LoadFields(config);
    // LoadFields has put the whole stored text into the member. Only the part before the first
    // blank is kept, so that part is what shows and what WriteBack stores unless the user edits
    // it.
    SetText(kName, TextUpToBlank(Text(kName)));
}

void ConfigNameDialog::WriteBack(CConfig& config) const {
    WriteField(config, kName);
}

} // namespace q720
