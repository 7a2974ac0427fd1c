#pragma once

#include "entry/entry_errors.h"
#include "open_dialog.h"
#include "support/message_recorder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

// Finding, reading and typing into a dialog's controls by their IDs (object name
// "control<id>"), as the dialog tests drive them.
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

// Replaces an edit's text key by key, as a user retypes it.
inline void Type(QWidget& dialog, int id, const QString& text) {
    QLineEdit* edit = EditOf(dialog, id);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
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

// One row of a keystroke table: what is typed into a control of a configuration dialog (by
// the dialog's ID), the error box that refuses a character (none when `message` is nullptr),
// and the text the edit keeps.
struct KeystrokeCase {
    const char* name;
    int dialog;
    int control;
    const char* typed;
    const char* caption;
    const char* message;
    const char* left;
};

// Types the case into its freshly opened dialog and checks the one error box or none, and that
// the refused character is gone from the edit and from the dialog's member alike.
inline void RunKeystrokeCase(const KeystrokeCase& c) {
    MessageRecorder messages;
    auto dialog = OpenById(messages, c.dialog);
    ASSERT_NE(dialog, nullptr);
    if (c.message)
        messages.Expect(BoxAnswer::Ok);
    Type(*dialog, c.control, QString::fromLatin1(c.typed));
    EXPECT_EQ(EditOf(*dialog, c.control)->text(), c.left);
    EXPECT_EQ(dialog->Text(c.control), c.left);
    if (c.message) {
        ASSERT_EQ(messages.Boxes().size(), 1u);
        EXPECT_EQ(messages.Boxes()[0].caption, c.caption);
        EXPECT_EQ(messages.Boxes()[0].text, c.message);
        EXPECT_EQ(messages.Boxes()[0].icon, BoxIcon::Error);
    } else {
        EXPECT_TRUE(messages.Boxes().empty());
    }
    EXPECT_FALSE(IsMessageBoxActive());
}

} // namespace q720::test
