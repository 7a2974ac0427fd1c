#include "dialogs/about_dialog.h"

#include "dialogs/dialog_units.h"
#include "model/constants.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace q720 {

namespace {
// The box's size in dialog units.
constexpr QSize kSizeUnits(210, 162);
} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(tr("About"));
    const DialogUnits units(*this);
    const auto unitsX = [&units](int x) { return units.X(x); };
    const auto unitsY = [&units](int y) { return units.Y(y); };

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this) * 3 / 2;
    icon->setPixmap(QIcon(QStringLiteral(":/icons/q720.svg")).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // The name stands apart; the lines below it have room between them.
    auto* lines = new QVBoxLayout;
    lines->setSpacing(unitsY(6));
    lines->addSpacing(unitsY(4));
    const QString texts[] = {tr("PC-Software for Tachometer Q720"), tr("Communication Q720 <=> PC"),
                             tr("Version %1 english").arg(QLatin1String(kApplicationVersion))};
    for (const QString& text : texts) {
        if (&text == &texts[1])
            lines->addSpacing(unitsY(6));
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        lines->addWidget(label);
    }

    auto* body = new QHBoxLayout;
    body->addWidget(icon);
    body->addSpacing(unitsX(10));
    body->addLayout(lines, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(unitsX(10), unitsY(10), unitsX(10), unitsY(7));
    // The lines sit in the middle of the room the given size leaves.
    layout->addStretch();
    layout->addLayout(body);
    layout->addStretch();
    layout->addWidget(buttons);
    // The given size, unless a large font needs more.
    setFixedSize(units.Size(kSizeUnits).expandedTo(layout->sizeHint()));
}

} // namespace q720
