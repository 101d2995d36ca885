// A form's top-level window on Qt, and the nested event loop of a modal
// showing.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "Form.h"
#include "Types.h"
#include "detail/Inside.h"
#include "qt/detail/NativeControl.h"

class QMenuBar;

namespace forms::detail {

class CaptionBar;

// A top-level window: the menu bar (if any) above the client area, in which
// the components sit at their designed pixel positions.
class FormWindow : public QWidget {
public:
    FormWindow();

    QWidget* Client() const { return client_; }
    QMenuBar* MenuBar() const { return menuBar_; }
    QMenuBar* CreateMenuBar();

    int MenuBarHeight() const;
    // The border the form draws around itself with its own caption bar
    // (on Wayland), or none.
    int DrawnBorder() const;
    void SetClientSize(int width, int height);
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }

    // The window manager's frame around the client, or the best guess before
    // the window was ever shown.
    QMargins FrameMargins() const;
    // The frame the windows were designed with: what a form's outer Width
    // and Height add to its client area (and menu bar), whatever frame the
    // window manager draws, or none. The Help text is laid out for it: a
    // thinner frame would cut the memo short of the text.
    static QMargins DesignedFrame() { return {3, 18, 3, 3}; }

    // The outer frame's corner on the screen. While the window is hidden Qt
    // reports a moved window's position off by the frame, so the corner
    // asked for is kept here until the window shows.
    QPoint Corner() const;
    void MoveCorner(QPoint corner);
    // The corner of the window as shown: Qt's pixels turned from the
    // screen's as one point (see ScreenPixels.h).
    QPoint ShownCorner() const;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    void SetBorder(TFormBorderStyle style, TBorderIcons icons);
    // Shown, raised and made the active window.
    void ShowActive();
    void Hide() { hide(); }
    // Input to the program's other windows is blocked while the window is
    // shown, and it stays above `main`. Ending gives `main` the activation
    // back when it is given.
    void BeginModal(FormWindow* main);
    void EndModal(FormWindow* main);

    std::function<void()> onCloseRequest;

    // The control of this window that last held the focus, the menu bar
    // and its menus not counted: they lend the focus and hand it back.
    QWidget* LastFocusedControl() const { return lastFocused_; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Relayout();
    // On a screen of another scale: the design's size at that scale.
    void FollowScale();

    QPoint hiddenCorner_;
    // Where the window is, shown: the corner last asked for, or where the
    // window system last said it is.
    QPoint knownCorner_;
    bool cornerGiven_ = false;
    bool minimizeBox_ = false;
    bool windowMenu_ = false;
    // Just shown: a window manager that pushes a frame asked for partly off
    // the screen back onto it is overruled, a few times at most and only
    // for a moment.
    bool PushedOntoTheScreen() const;
    bool FrameWhereTheClientWasAsked() const;
    bool placing_ = false;
    int placements_ = 0;
    QPoint askedCorner_;
    QElapsedTimer shownAt_;
    QMargins hiddenFrame_;
    QWidget* client_;
    CaptionBar* captionBar_ = nullptr;
    QPointer<QWidget> lastFocused_;
    QMenuBar* menuBar_ = nullptr;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
};

// Alt+F4 closes the window, as the close box does, where the window
// system hands that key to the program.
void CloseOnAltF4(QWidget* window);

// Whether the form window holding this widget (a control, a menu, the menu
// bar) is blocked by a modal window shown over it. Qt blocks input to such
// a window, but not a click or a trigger asked for another way (the
// accessibility bus's actions): those are refused with this.
bool BlockedByModal(const QWidget* inside);

// The nested event loop of a modal showing.
class ModalLoop {
public:
    void Exec() { loop_.exec(); }
    void Quit() { loop_.quit(); }

private:
    QEventLoop loop_;
};

}  // namespace forms::detail
