// What the Qt inside keeps beyond the promises both insides share: text that
// an input method commits, text pasted from the clipboard (refused whole
// where it could not be held), appends that repaint no more than the
// toolkit's own, and the menus' face.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <cstdio>
#include <functional>
#include <memory>

#include "Forms.h"
#include "ProbeFixture.h"
#include "ProbeForm.h"
#include "QtTestSupport.h"

namespace tarabon::test {
namespace {

using namespace forms;

class QtInsideTest : public ProbeFormsTest {
protected:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(WidgetOf(*main->Edit1)); }
    QPlainTextEdit* Memo() const { return static_cast<QPlainTextEdit*>(WidgetOf(*main->Memo1)); }

    // The memo holding `lines` lines, each ending with a line break, its end in view.
    void FillMemo(int lines) const {
        QString text;
        for (int i = 0; i < lines; ++i) text += QStringLiteral("строка %1\n").arg(i);
        Memo()->setPlainText(text);
        main->Memo1->Lines->Add("последняя");
        Settle();
    }
};

TEST_F(QtInsideTest, TypingCommittedByAnInputMethodGoesThroughKeyPress) {
    main->Edit1->SetFocus();
    Settle();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("Да"));
    QCoreApplication::sendEvent(Edit(), &commit);
    EXPECT_EQ(main->typed, U"Да");
    EXPECT_EQ(main->Edit1->Text(), "Да");
}

TEST_F(QtInsideTest, PastedLineBreaksBecomeBlanksInTheEdit) {
    const struct {
        QString pasted;
        std::string kept;
    } cases[] = {
        {QStringLiteral("один\nдва"), "один два"},
        {QStringLiteral("раз\r\nдва\rтри\n"), "раз два три "},
        {QStringLiteral("a\u2029b\u2028c"), "a b c"},
        {QStringLiteral("без переносов\t"), "без переносов\t"},
    };
    for (const auto& c : cases) {
        main->Edit1->Text = "";
        main->Edit1->SetFocus();
        QGuiApplication::clipboard()->setText(c.pasted);
        Press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(main->Edit1->Text(), c.kept);
        EXPECT_EQ(Edit()->cursorPosition(), Edit()->text().size()) << "the caret stays after the paste";
    }
}

// Two lines appended repaint the lines they changed: the line that took the
// first, the second's, and the new empty line after them (and, where the
// memo scrolls, the line the scroll brings in), never the whole memo. The
// memo's lines each end with a line break, which Qt's own appends do not
// expect: without care it repaints every line shown.
TEST_F(QtInsideTest, AnAppendRepaintsTheLinesItChangedNotTheMemo) {
    for (const int before : {3, 40}) {
        FillMemo(before);
        PaintWatch painted(Memo()->window());
        main->Memo1->Lines->Add("Человек: как дела");
        main->Memo1->Lines->Add("Тарабон: хорошо");
        Settle();
        const QWidget* shown = Memo()->viewport();
        const qint64 line = static_cast<qint64>(shown->width()) * Memo()->fontMetrics().lineSpacing();
        EXPECT_GT(painted.In(shown), 0) << before << " lines before: the new lines are drawn";
        EXPECT_LE(painted.In(shown), 4 * line + 2 * shown->width()) << before << " lines before";
        EXPECT_LT(4 * line, static_cast<qint64>(shown->width()) * shown->height()) << "the memo shows more";
    }
}

// Lines appended together move the memo's picture once: each scroll shifts
// what is shown and draws the lines it brings in, and a say scrolled at each
// of its lines paid for that twice. The last line is in view all the same.
TEST_F(QtInsideTest, LinesAppendedTogetherScrollTheMemoOnce) {
    for (const int before : {40, 20000}) {
        FillMemo(before);
        int scrolls = 0;
        const QMetaObject::Connection counting = QObject::connect(
            Memo(), &QPlainTextEdit::updateRequest, [&scrolls](const QRect&, int dy) { scrolls += dy != 0; });
        main->Memo1->Lines->Add("Человек: как дела");
        main->Memo1->Lines->Add("Тарабон: хорошо");
        Settle();
        QObject::disconnect(counting);
        EXPECT_EQ(scrolls, 1) << before << " lines before";
        EXPECT_TRUE(drive::LastLineInView(*main->Memo1)) << before << " lines before";
    }
}

// The scroll bar is drawn again where its slider moves, and only there: the
// style's gradients are drawn by the toolkit's helper threads, and most
// appends leave the bar as it was (the lines all fit, or there are so many
// that two more move the slider by no pixel).
TEST_F(QtInsideTest, TheScrollBarIsRedrawnWhenItsSliderMovesAndOnlyThen) {
    const struct {
        int before;
        bool moves;
    } cases[] = {{2, false}, {12, true}, {20000, false}};
    for (const auto& c : cases) {
        FillMemo(c.before);
        PaintWatch painted(Memo()->window());
        main->Memo1->Lines->Add("Человек: как дела");
        main->Memo1->Lines->Add("Тарабон: хорошо");
        Settle();
        EXPECT_TRUE(drive::LastLineInView(*main->Memo1)) << c.before << " lines before";
        EXPECT_EQ(painted.In(Memo()->verticalScrollBar()) > 0, c.moves) << c.before << " lines before";
    }
}

// The address space limited to what the process maps now and `room` more,
// for as long as it lives.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t room) {
        ::getrlimit(RLIMIT_AS, &before_);
        unsigned long long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        rlimit limited = before_;
        limited.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + room;
        set_ = pages > 0 && ::setrlimit(RLIMIT_AS, &limited) == 0;
    }
    ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &before_); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
    bool Set() const { return set_; }

private:
    rlimit before_{};
    bool set_ = false;
};

TEST_F(QtInsideTest, AnInsertionTooLongToBeHeldIsRefusedWholeByEveryPath) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not live under an address-space limit";
#endif
    // A million characters want some 250 MB to be laid out and shown, ten
    // thousand some 2.5 MB: under 64 MB to spare the one is refused, the
    // other taken.
    const QString tooLong(1'000'000, u'ж'), fits(10'000, u'ж');
    const struct {
        const char* path;
        std::function<void(QLineEdit*, const QString&)> insert;
    } paths[] = {
        {"Ctrl+V",
         [](QLineEdit*, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             Press(Qt::Key_V, Qt::ControlModifier);
         }},
        {"Shift+Insert",
         [](QLineEdit*, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             Press(Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"the context menu's Paste",
         [](QLineEdit* edit, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             QContextMenuEvent asked(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                     edit->mapToGlobal(QPoint(5, 5)));
             QCoreApplication::sendEvent(edit, &asked);
             Settle();
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             ASSERT_NE(menu, nullptr) << "no context menu";
             // Found as a person finds it: by its word.
             QAction* paste = nullptr;
             for (QAction* action : menu->actions())
                 if (action->text().startsWith(QLineEdit::tr("&Paste"))) paste = action;
             ASSERT_NE(paste, nullptr) << "no Paste in the context menu";
             paste->trigger();
             menu->close();
             Settle();
         }},
        {"a drop",
         [](QLineEdit* edit, const QString& text) {
             QMimeData data;
             data.setText(text);
             // As a drag brings it: entered first.
             QDragEnterEvent entered(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(edit, &entered);
             QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(edit, &dropped);
             Settle();
         }},
        {"an input method's commit",
         [](QLineEdit* edit, const QString& text) {
             QInputMethodEvent commit;
             commit.setCommitString(text);
             QCoreApplication::sendEvent(edit, &commit);
             Settle();
         }},
    };
    for (const auto& path : paths) {
        main->Edit1->Text = "было";
        main->Edit1->SetFocus();
        Edit()->end(false);
        {
            const AddressSpaceLimit limit(64u * 1024 * 1024);
            ASSERT_TRUE(limit.Set());
            path.insert(Edit(), tooLong);
        }
        EXPECT_EQ(main->Edit1->Text(), "было") << "after " << path.path << " of a line too long to hold";
        {
            const AddressSpaceLimit limit(64u * 1024 * 1024);
            path.insert(Edit(), fits);
        }
        EXPECT_EQ(Edit()->text().size(), 4 + fits.size()) << "after " << path.path << " of a line that fits";
    }
}

// The bar and the menu it opens speak in one face: a menu is a window of its
// own, and Qt gives windows the application's face, larger than the form's.
TEST_F(QtInsideTest, AMenuOpensInTheFaceOfItsBar) {
    QMenu* menu = forms::detail::ActionOf(*main->N1)->menu();
    ASSERT_NE(menu, nullptr);
    const auto* bar = qobject_cast<const QMenuBar*>(menu->parentWidget());
    ASSERT_NE(bar, nullptr);
    // Opened as a person opens it (Alt+Ф), so that what is measured is shown.
    QTest::sendKeyEvent(QTest::Click, ActiveWindow(), static_cast<Qt::Key>(u'Ф'), QStringLiteral("ф"),
                        Qt::AltModifier);
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
    EXPECT_EQ(menu->font().pixelSize(), bar->font().pixelSize());
    EXPECT_EQ(menu->font().families(), bar->font().families());
    const QString item = forms::detail::ActionOf(*main->N2)->text().remove(u'&');
    EXPECT_EQ(QFontMetrics(menu->font()).horizontalAdvance(item),
              QFontMetrics(bar->font()).horizontalAdvance(item));
    menu->close();
    Settle();
}

}  // namespace
}  // namespace tarabon::test
