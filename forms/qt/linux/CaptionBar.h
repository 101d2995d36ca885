// The caption bar a form draws itself where Qt would draw its own: on a
// Wayland compositor that leaves the decoration to the program. Qt's own
// there carries a maximise button whatever the window's flags, and on a
// fixed-size window one click ends the connection with the compositor; this
// one carries the caption and what the form's frame has: the close box, and
// for the main window the minimise button; the active window's bar in the
// selection's colours, an inactive one's grey; and around the window the
// frame's border, which the form draws (kBorder, PaintBorder).
#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace forms::detail {

class CaptionBar : public QWidget {
public:
    explicit CaptionBar(QWidget* window);

    static constexpr int kHeight = 26;
    // The border of the design's fixed frames, at the sides and the bottom
    // and above the bar.
    static constexpr int kBorder = 3;
    static void PaintBorder(QWidget* window);
    void SetCaption(const QString& caption);
    void SetMinimizeBox(bool shown);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowActivation();
    QLabel* caption_;
    QToolButton* minimize_;
    QToolButton* close_;
};

// Whether forms draw their own caption bar (see above).
bool DrawsOwnCaptionBar();

}  // namespace forms::detail
