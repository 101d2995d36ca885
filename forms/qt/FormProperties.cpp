#include "FormDescription.h"

#include <QApplication>
#include <QFont>

#include "Application.h"
#include "qt/detail/FormWindow.h"
#include "qt/detail/WindowIcon.h"

namespace forms::detail {

namespace {
// The stored font, or the face that stands in for it with close widths.
QFont DesignFont(const TFontDescription& font) {
    // Where the designed face is missing, a face with close widths stands in,
    // so that text wraps and fits where the design put it: the system's
    // sans-serif (DejaVu Sans here) runs about a sixth wider and pushes the
    // Help text out of its window. Only without that face does the system's
    // sans-serif take over.
    QFont face;
    face.setFamilies(
        {QString::fromUtf8(font.Name), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    face.setStyleHint(QFont::SansSerif);
    if (font.Height < 0) face.setPixelSize(-font.Height);
    return face;
}
}  // namespace

void ApplyFormProperties(TForm& form, const std::string& caption, TFormBorderStyle style, TBorderIcons icons,
                         const TFontDescription& font, const TIcon* icon) {
    form.Caption = caption;
    form.SetBorderStyle(style, icons);
    form.Window().setFont(DesignFont(font));
    if (icon && icon->Xpm) {
        // The program's own icon is made once, at start-up, for the application.
        const bool programIcon =
            icon->Xpm == Application->Identity().Icon.Xpm && !QApplication::windowIcon().isNull();
        form.Window().setWindowIcon(programIcon ? QApplication::windowIcon() : WindowIcon(icon->Xpm));
    }
}

void PlaceForm(TForm& form, int left, int top, int clientWidth, int clientHeight, TPosition position) {
    form.Window().SetClientSize(clientWidth, clientHeight);
    // With poDefault the system picks the place when the window first shows.
    if (position == poDesigned) form.Window().MoveCorner(QPoint(left, top));
}

void LinkTabOrder(const std::vector<TWinControl*>& controls) {
    for (std::size_t i = 0; i + 1 < controls.size(); ++i)
        QWidget::setTabOrder(&controls[i]->Native().Widget(), &controls[i + 1]->Native().Widget());
    for (TWinControl* control : controls) control->Native().Widget().setFocusPolicy(Qt::StrongFocus);
}

}  // namespace forms::detail
