// Every value of the windows' stored descriptions, walked from the
// descriptions themselves and read back from the windows made of them
// through the toolkit: a value lost or changed on the way from a
// description to the window fails here, and a value added to a description
// is checked without a line written for it. Each window is made afresh and
// read twice: as made, and shown. Its show handler is left out, since it
// sets some values anew at every showing (the dialogs' corner, the Help
// text and its memo's size, the transcript emptied): the windows' own tests
// check what it sets.
//
// The walk cannot see a wrong value in a description, since it reads the
// description for what to expect. Beside it, the windows as designed, in a
// table of their own: sizes, corners, captions, fonts and tab order, read
// from the live windows.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <map>
#include <memory>

#include "ProgramTest.h"

namespace tarabon::test {
namespace {

using namespace forms;

QString Q(const std::string& text) { return QString::fromStdString(text); }
QRect Rect(const TBounds& b) { return {b.Left, b.Top, b.Width, b.Height}; }

// What the reading is of, for the failure's message.
std::string Where(const std::string& form, const std::string& what) { return form + ": " + what; }

// A shown window has the focus in its first tab stop; Tab goes from each
// stop to the next, and from the last back to the first.
void ExpectTabOrder(QWidget* window, const std::vector<QWidget*>& stops, bool shown,
                    const std::string& name) {
    if (shown && !stops.empty()) {
        EXPECT_EQ(window->focusWidget(), stops.front()) << Where(name, "the first focus");
    }
    for (std::size_t i = 0; i < stops.size(); ++i) {
        QWidget* from = stops[i];
        QWidget* next = from->nextInFocusChain();
        while (next != from && std::find(stops.begin(), stops.end(), next) == stops.end())
            next = next->nextInFocusChain();
        EXPECT_EQ(next, stops[(i + 1) % stops.size()]) << Where(name, "tab order") << " from stop " << i;
    }
}

template <class F>
class Walk {
public:
    Walk(const F& form, const FormDescription<F>& d, bool shown)
        : form_(form),
          d_(d),
          window_(WidgetOf(form)),
          shown_(shown),
          name_(d.Caption + (shown ? " (shown)" : " (as made)")) {}

    void Everything() {
        Form();
        if (d_.Menu) Menu(*d_.Menu);
        std::vector<std::pair<int, QWidget*>> tabStops;
        for (const auto& component : d_.Components)
            std::visit([&](const auto& c) { Component(c, tabStops); }, component);
        TabOrder(std::move(tabStops));
    }

private:
    void Form() {
        EXPECT_EQ(window_->windowTitle(), Q(d_.Caption)) << name_;
        // poDefault leaves the place to the platform.
        if (d_.Position == poDesigned) {
            EXPECT_EQ(window_->frameGeometry().topLeft(), QPoint(d_.Left, d_.Top)) << Where(name_, "corner");
        }
        EXPECT_EQ(forms::detail::ClientOf(form_)->size(), QSize(d_.ClientWidth, d_.ClientHeight))
            << Where(name_, "client size");

        const Qt::WindowFlags flags = window_->windowFlags();
        const bool dialog = d_.BorderStyle == bsDialog;
        EXPECT_EQ(window_->windowType(), dialog ? Qt::Dialog : Qt::Window) << name_;
        EXPECT_EQ(window_->minimumSize(), window_->maximumSize()) << Where(name_, "resizable");
        // A dialog's frame carries the close box only; no fixed frame has a maximise box.
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), !dialog && (d_.BorderIcons & biMinimize))
            << name_;
        if (!dialog) {
            EXPECT_EQ(flags.testFlag(Qt::WindowSystemMenuHint),
                      static_cast<bool>(d_.BorderIcons & biSystemMenu))
                << name_;
        }
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint)) << name_;
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << name_;

        EXPECT_EQ(window_->font().families().value(0), Q(d_.Font.Name)) << name_;
        EXPECT_EQ(window_->font().pixelSize(), -d_.Font.Height) << name_;
        if (d_.Icon) {
            EXPECT_FALSE(window_->windowIcon().isNull()) << name_;
        }
        EXPECT_EQ(static_cast<bool>(form_.OnClose), d_.OnClose != nullptr) << name_;
    }

    void Menu(const MainMenuDescription<F>& menu) {
        EXPECT_EQ(form_.Menu, form_.*menu.Field) << name_;
        auto* bar = window_->template findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr) << name_;
        Items(menu.Items, bar->actions(), "the menu bar");
    }

    void Items(const std::vector<MenuItemDescription<F>>& items, const QList<QAction*>& actions,
               const std::string& where) {
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size())) << Where(name_, where);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto& item = items[i];
            QAction* action = actions[static_cast<qsizetype>(i)];
            const TMenuItem* made = form_.*item.Field;
            ASSERT_NE(made, nullptr) << Where(name_, item.Caption);
            EXPECT_EQ(action->text(), Q(item.Caption)) << Where(name_, where);
            EXPECT_EQ(static_cast<bool>(made->OnClick), item.OnClick != nullptr)
                << Where(name_, item.Caption);
            if (!item.Items.empty()) {
                ASSERT_NE(action->menu(), nullptr) << Where(name_, item.Caption);
                Items(item.Items, action->menu()->actions(), item.Caption);
            }
        }
    }

    // Every control: its bounds, in the design's font.
    QWidget* Control(const TControl* control, const std::string& what) {
        if (!control) {
            ADD_FAILURE() << Where(name_, what) << " was not made";
            return nullptr;
        }
        QWidget* widget = WidgetOf(*control);
        EXPECT_EQ(widget->font().pixelSize(), -d_.Font.Height) << Where(name_, what);
        return widget;
    }

    void Accessible(QWidget* widget, const TAccessibleText& text, const std::string& what) {
        EXPECT_EQ(widget->accessibleName(), Q(text.Name)) << Where(name_, what);
        EXPECT_EQ(widget->accessibleDescription(), Q(text.Description)) << Where(name_, what);
    }

    void Component(const EditDescription<F>& c, std::vector<std::pair<int, QWidget*>>& tabStops) {
        const TEdit* edit = form_.*c.Field;
        QWidget* widget = Control(edit, "an edit");
        if (!widget) return;
        EXPECT_EQ(widget->geometry(), Rect(c.Bounds)) << Where(name_, "an edit");
        EXPECT_EQ(static_cast<bool>(edit->OnKeyPress), c.OnKeyPress != nullptr) << name_;
        Accessible(widget, c.Accessible, "an edit");
        tabStops.emplace_back(c.TabOrder, widget);
    }

    void Component(const ButtonDescription<F>& c, std::vector<std::pair<int, QWidget*>>& tabStops) {
        const TButton* button = form_.*c.Field;
        auto* widget = static_cast<QPushButton*>(Control(button, c.Caption));
        if (!widget) return;
        EXPECT_EQ(widget->geometry(), Rect(c.Bounds)) << Where(name_, c.Caption);
        EXPECT_EQ(widget->text(), Q(c.Caption)) << name_;
        EXPECT_EQ(static_cast<bool>(button->OnClick), c.OnClick != nullptr) << Where(name_, c.Caption);
        // Enter clicks whichever button has the focus; none is the default
        // otherwise.
        EXPECT_TRUE(widget->autoDefault()) << Where(name_, c.Caption);
        EXPECT_EQ(widget->isDefault(), widget->hasFocus()) << Where(name_, c.Caption);
        tabStops.emplace_back(c.TabOrder, widget);
    }

    void Component(const MemoDescription<F>& c, std::vector<std::pair<int, QWidget*>>& tabStops) {
        auto* memo = static_cast<QPlainTextEdit*>(Control(form_.*c.Field, "a memo"));
        if (!memo) return;
        EXPECT_EQ(memo->geometry(), Rect(c.Bounds)) << Where(name_, "a memo");
        QString text;
        for (const auto& line : c.Lines) text += Q(line) + u'\n';
        EXPECT_EQ(memo->toPlainText(), text) << Where(name_, "a memo");
        EXPECT_EQ(memo->verticalScrollBarPolicy(),
                  c.ScrollBars == ssVertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff)
            << Where(name_, "a memo");
        // Every memo wraps its lines and so never scrolls sideways; each takes typing.
        EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << Where(name_, "a memo");
        EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth) << Where(name_, "a memo");
        EXPECT_FALSE(memo->isReadOnly()) << Where(name_, "a memo");
        Accessible(memo, c.Accessible, "a memo");
        tabStops.emplace_back(c.TabOrder, memo);
    }

    // A label takes the width its caption needs, whatever the stored width,
    // and shows the caption whole inside the window.
    void Component(const LabelDescription<F>& c, std::vector<std::pair<int, QWidget*>>&) {
        auto* label = static_cast<QLabel*>(Control(form_.*c.Field, c.Caption));
        if (!label) return;
        const QRect at = label->geometry();
        EXPECT_EQ(at.topLeft(), QPoint(c.Bounds.Left, c.Bounds.Top)) << Where(name_, c.Caption);
        EXPECT_EQ(at.height(), c.Bounds.Height) << Where(name_, c.Caption);
        EXPECT_EQ(label->text(), Q(c.Caption)) << name_;
        EXPECT_GE(at.width(), label->fontMetrics().horizontalAdvance(Q(c.Caption)))
            << Where(name_, c.Caption);
        EXPECT_LE(at.right(), d_.ClientWidth - 1) << Where(name_, c.Caption);
    }

    void Component(const BevelDescription<F>& c, std::vector<std::pair<int, QWidget*>>&) {
        QWidget* bevel = Control(form_.*c.Field, "a bevel");
        if (bevel) {
            EXPECT_EQ(bevel->geometry(), Rect(c.Bounds)) << Where(name_, "a bevel");
        }
    }

    void TabOrder(std::vector<std::pair<int, QWidget*>> stops) {
        std::sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<QWidget*> inOrder;
        for (const auto& stop : stops) inOrder.push_back(stop.second);
        ExpectTabOrder(window_, inOrder, shown_, name_);
    }

    const F& form_;
    const FormDescription<F>& d_;
    QWidget* window_;
    bool shown_;
    std::string name_;
};

template <class F>
void WalkAfreshAndShown() {
    auto form = std::make_unique<F>();
    const FormDescription<F>& description = FormDescriptionOf(form.get());
    ApplyFormDescription(*form, description);
    Walk<F>(*form, description, false).Everything();

    form->OnShow = nullptr;
    form->Show();
    QWidget* window = WidgetOf(*form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // A window manager frames the window a moment after it maps.
    if (description.Position == poDesigned)
        WaitFor(
            [&] { return window->frameGeometry().topLeft() == QPoint(description.Left, description.Top); },
            kFramingMilliseconds);
    Settle();
    Walk<F>(*form, description, true).Everything();
    form->Hide();
    Settle();
}

TEST(StoredValuesTest, EveryStoredValueIsInTheWindowMadeOfIt) {
    WalkAfreshAndShown<TNobody>();
    WalkAfreshAndShown<TAboutTB>();
    WalkAfreshAndShown<THelpTB>();
}

// --- The windows as designed.

struct DesignedControl {
    const char* name;
    QRect bounds;         // in the client area
    const char* caption;  // a button's or a label's, where the design gives it
    int tabStop;          // its place in the tab order, or -1
    bool label = false;   // sized by its caption: its width is the caption's
};

struct DesignedWindow {
    const char* caption;
    QPoint corner;  // of the outer frame, shown, the main window at its own
    QSize client;
    bool dialog;  // a dialog's frame: the close box only; else a minimise box too
    std::vector<DesignedControl> controls;
};

constexpr const char* kDesignFont = "MS Sans Serif";
constexpr int kDesignFontPixels = 11;

const DesignedWindow kMainWindow{"Тарабон. Программа-собеседник",
                                 {250, 175},
                                 {514, 304},
                                 false,
                                 {
                                     {"Replika", {0, 280, 449, 21}, nullptr, 0},
                                     {"Say", {456, 280, 57, 20}, "Сказать", 1},
                                     {"Dialog", {0, 0, 513, 273}, nullptr, 2},
                                 }};
const char* const kMainMenu[][3] = {
    {"&Диалог", "&Новый диалог", "&Выход"},
    {"&Справка", "&Справка...", "&О программе..."},
};
// The dialogs open 20 pixels right of and below the main window's corner.
const DesignedWindow kAboutWindow{"   О программе",
                                  {270, 195},
                                  {161, 156},
                                  true,
                                  {
                                      {"Label1", {16, 8, 46, 13}, "Тарабон", -1, true},
                                      {"Label2", {16, 24, 122, 13}, "Программа-собеседник", -1, true},
                                      {"Label3", {16, 72, 83, 13}, nullptr, -1, true},
                                      {"Label4", {16, 88, 91, 13}, nullptr, -1, true},
                                      {"Label5", {16, 104, 114, 13}, nullptr, -1, true},
                                      {"Bevel1", {8, 56, 145, 1}, nullptr, -1},
                                      {"Button1", {48, 128, 65, 20}, "Закрыть", 0},
                                  }};
// The Help memo takes the window's outer size: the designed frame is 3
// pixels at either side and 21 above and below.
const DesignedWindow kHelpWindow{"Как работает Тарабон?",
                                 {270, 195},
                                 {505, 335},
                                 true,
                                 {
                                     {"TextTB", {0, 0, 511, 356}, nullptr, 0},
                                 }};

QString TextOf(QWidget* widget) {
    if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    return {};
}

void ExpectAsDesigned(const TForm& form, const DesignedWindow& designed,
                      const std::map<std::string, const TControl*>& controls) {
    const std::string name = designed.caption;
    QWidget* window = WidgetOf(form);
    EXPECT_EQ(window->windowTitle(), Q(designed.caption)) << name;
    // A window manager frames a window a moment after it maps.
    WaitFor([&] { return window->frameGeometry().topLeft() == designed.corner; }, kFramingMilliseconds);
    EXPECT_EQ(window->frameGeometry().topLeft(), designed.corner) << Where(name, "corner");
    EXPECT_EQ(forms::detail::ClientOf(form)->size(), designed.client) << Where(name, "client size");
    EXPECT_EQ(window->windowType(), designed.dialog ? Qt::Dialog : Qt::Window) << name;
    EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), !designed.dialog) << name;
    EXPECT_EQ(window->font().families().value(0), kDesignFont) << name;
    EXPECT_EQ(window->font().pixelSize(), kDesignFontPixels) << name;

    ASSERT_EQ(controls.size(), designed.controls.size()) << name;
    std::vector<std::pair<int, QWidget*>> stops;
    for (const DesignedControl& c : designed.controls) {
        const std::string what = Where(name, c.name);
        const auto made = controls.find(c.name);
        ASSERT_TRUE(made != controls.end() && made->second) << what;
        QWidget* widget = WidgetOf(*made->second);
        const QRect at = widget->geometry();
        if (c.label) {
            EXPECT_EQ(at.topLeft(), c.bounds.topLeft()) << what;
            EXPECT_EQ(at.height(), c.bounds.height()) << what;
        } else {
            EXPECT_EQ(at, c.bounds) << what;
        }
        if (c.caption) {
            EXPECT_EQ(TextOf(widget), Q(c.caption)) << what;
        }
        EXPECT_EQ(widget->font().families().value(0), kDesignFont) << what;
        EXPECT_EQ(widget->font().pixelSize(), kDesignFontPixels) << what;
        if (c.tabStop >= 0) stops.emplace_back(c.tabStop, widget);
    }
    std::sort(stops.begin(), stops.end());
    std::vector<QWidget*> inOrder;
    for (const auto& stop : stops) inOrder.push_back(stop.second);
    ExpectTabOrder(window, inOrder, true, name);
}

class DesignedValuesTest : public ProgramTest {};

// The main window as start-up makes it, shown; its show handler is left
// out, as in the walk (it empties the transcript and loads the phrase base,
// which the main window's own tests check).
TEST_F(DesignedValuesTest, TheMainWindowIsAsDesigned) {
    auto main = std::make_unique<TNobody>();
    ApplyFormDescription(*main, FormDescriptionOf(main.get()));
    main->OnShow = nullptr;
    main->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(*main)));
    Settle();
    ExpectAsDesigned(*main, kMainWindow,
                     {{"Replika", main->Replika}, {"Say", main->Say}, {"Dialog", main->Dialog}});

    auto* bar = WidgetOf(*main)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> entries = bar->actions();
    ASSERT_EQ(entries.size(), 2);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto& designed = kMainMenu[i];
        EXPECT_EQ(entries[i]->text(), Q(designed[0]));
        ASSERT_NE(entries[i]->menu(), nullptr) << designed[0];
        const QList<QAction*> items = entries[i]->menu()->actions();
        ASSERT_EQ(items.size(), 2) << designed[0];
        EXPECT_EQ(items[0]->text(), Q(designed[1]));
        EXPECT_EQ(items[1]->text(), Q(designed[2]));
    }
    main->Hide();
    Settle();
}

// The dialogs as the menu shows them, over the main window at its designed
// corner, wherever an earlier test left it.
TEST_F(DesignedValuesTest, TheDialogsAreAsDesigned) {
    const int left = Nobody->Left, top = Nobody->Top;
    Nobody->Left = kMainWindow.corner.x();
    Nobody->Top = kMainWindow.corner.y();
    Settle();
    WhenModal([](QWidget*) {
        ExpectAsDesigned(*AboutTB, kAboutWindow,
                         {{"Label1", AboutTB->Label1},
                          {"Label2", AboutTB->Label2},
                          {"Label3", AboutTB->Label3},
                          {"Label4", AboutTB->Label4},
                          {"Label5", AboutTB->Label5},
                          {"Bevel1", AboutTB->Bevel1},
                          {"Button1", AboutTB->Button1}});
        AboutTB->Close();
    });
    AboutTB->ShowModal();
    WhenModal([](QWidget*) {
        ExpectAsDesigned(*HelpTB, kHelpWindow, {{"TextTB", HelpTB->TextTB}});
        HelpTB->Close();
    });
    HelpTB->ShowModal();
    Nobody->Left = left;
    Nobody->Top = top;
}

}  // namespace
}  // namespace tarabon::test
