#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <gtest/gtest.h>

// Finding and reading a dialog's controls by their IDs (object name "control<id>"), as the
// dialog tests drive them.
namespace q720::test {

template <class W> W* Find(QWidget& dialog, int id) {
    auto* w = dialog.findChild<W*>(QStringLiteral("control%1").arg(id));
    EXPECT_NE(w, nullptr) << "control " << id;
    return w;
}

inline QLineEdit* EditOf(QWidget& dialog, int id) {
    return Find<QLineEdit>(dialog, id);
}

inline QComboBox* ListOf(QWidget& dialog, int id) {
    return Find<QComboBox>(dialog, id);
}

inline QRadioButton* RadioOf(QWidget& dialog, int id) {
    return Find<QRadioButton>(dialog, id);
}

inline void Click(QWidget& dialog, int id) {
    Find<QAbstractButton>(dialog, id)->click();
}

// The text a static, group box or button shows.
inline QString ControlText(QWidget* w) {
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    return {};
}

inline QStringList Items(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace q720::test
