#pragma once

#include <QProxyStyle>

namespace q720 {

// The style of the measure form's fields, which repaint at every measure cycle: a line edit's
// panel, the same at each paint of a field of one size and look, is drawn once into a picture
// and copied from then on (drawing its rounded, antialiased frame cost more than the rest of
// the field). Everything else is the application's style as it stands.
class FieldPanelStyle : public QProxyStyle {
public:
    FieldPanelStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace q720
