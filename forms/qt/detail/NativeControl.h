// Inside the layer: the Qt widget behind each control, and the few Qt
// subclasses that make the widgets behave as the windows rely on.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Form.h"
#include "Types.h"
#include "detail/Dispatch.h"

class QMenuBar;

namespace forms::detail {

QString ToQt(std::string_view text);
std::string FromQt(const QString& text);

// Forms present themselves to assistive technology as windows or dialogs.
void InstallAccessibility();

class NativeControl {
public:
    explicit NativeControl(QWidget* widget) : widget_(widget) {}
    virtual ~NativeControl();
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    QWidget* Widget() const { return widget_; }

private:
    QPointer<QWidget> widget_;
};

// A top-level window: the menu bar (if any) above the client area, in which
// the components sit at their designed pixel positions.
class FormWindow : public QWidget {
public:
    FormWindow();

    QWidget* Client() const { return client_; }
    QMenuBar* MenuBar() const { return menuBar_; }
    QMenuBar* CreateMenuBar();

    int MenuBarHeight() const;
    void SetClientSize(int width, int height);
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }

    // The window manager's frame around the client, or the best guess before
    // the window was ever shown.
    QMargins FrameMargins() const;

    // The outer frame's corner on the screen. While the window is hidden Qt
    // reports a moved window's position off by the frame, so the corner
    // asked for is kept here until the window shows.
    QPoint Corner() const;
    void MoveCorner(QPoint corner);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    void SetBorder(TFormBorderStyle style, TBorderIcons icons);
    // Shown, raised and made the active window.
    void ShowActive();
    void Hide() { hide(); }
    void ShowMinimized() { showMinimized(); }
    // Input to the program's other windows is blocked while the window is
    // shown, and it stays above `main`. Ending gives `main` the activation
    // back when it is given.
    void BeginModal(FormWindow* main);
    void EndModal(FormWindow* main);

    std::function<void()> onCloseRequest;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void Relayout();

    QPoint hiddenCorner_;
    bool cornerGiven_ = false;
    // Just shown: a window manager that pushes a frame asked for partly off
    // the screen back onto it is overruled, a few times at most and only
    // for a moment.
    bool AskedFrameLeavesTheScreen() const;
    bool placing_ = false;
    int placements_ = 0;
    QElapsedTimer shownAt_;
    QMargins hiddenFrame_;
    QWidget* client_;
    QMenuBar* menuBar_ = nullptr;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
};

std::unique_ptr<NativeControl> MakeFormWindow();
inline FormWindow& WindowOf(const NativeControl& native) {
    return *static_cast<FormWindow*>(native.Widget());
}

class EditWidget : public QLineEdit {
public:
    explicit EditWidget(QWidget* parent);

    // Sees every typed character first and may change it or cancel it (0).
    std::function<void(Char&)> onKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QString FilterTyped(const QString& typed);
};

class MemoWidget : public QPlainTextEdit {
public:
    explicit MemoWidget(QWidget* parent);

    // Appends one line as a multi-line edit does: on a line of its own at the
    // end, followed by a line break, and scrolled into view. Never reads the
    // text back, so the cost does not grow with the memo.
    void AppendLine(const QString& line);
};

class ButtonWidget : public QPushButton {
public:
    explicit ButtonWidget(QWidget* parent);
};

// A lowered box; one pixel high it is a horizontal line.
class BevelWidget : public QWidget {
public:
    explicit BevelWidget(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace forms::detail

// The nested event loop of a modal showing.
class forms::TForm::ModalLoop {
public:
    void Exec() { loop_.exec(); }
    void Quit() { loop_.quit(); }

private:
    QEventLoop loop_;
};
