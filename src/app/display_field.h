#pragma once

#include <QPixmap>
#include <QString>
#include <QTextLayout>
#include <QWidget>

class QStyleOptionFrame;

namespace q720 {

// A field of the measure form: it shows a text as a read-only line edit shows it (the same
// panel, the same place for the text, its start shown when it does not fit) and does nothing
// else. The form has 18 of them and sets some at every measure cycle: a QLineEdit cost more to
// make at each start, and to take and paint a new text, than all the rest of a field. Screen
// readers read it as a read-only text field with its label's name and its text as its value.
class DisplayField : public QWidget {
    Q_OBJECT
public:
    explicit DisplayField(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Layout();
    void PaintPanel(QPainter& painter, const QStyleOptionFrame& option);

    QString text_;
    QTextLayout layout_;
    bool laidOut_ = false;
    QPixmap panel_;
    QString panelKey_;
};

} // namespace q720
