// The main window driven with real key and mouse events.
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include "AccessibleEvents.h"
#include "PhraseBase.h"
#include "ProgramTest.h"
#include "RandomSource.h"
#include "Reply.h"
#include "TextQuestions.h"

namespace tarabon::test {
namespace {

class MainWindowTest : public ProgramTest {};

bool IsAnswerLine(const std::string& line) {
    if (line.rfind("Тарабон: ", 0) != 0) return false;
    const std::string answer = line.substr(std::string("Тарабон: ").size());
    for (std::size_t i = 1; i <= 100; ++i)
        if (StatementAnswers[i] == answer || KeyAnswers[i] == answer) return true;
    for (std::size_t i = 1; i <= 20; ++i)
        if (QuestionAnswers[i] == answer) return true;
    return false;
}

// Its stored values are the walk's (StoredValuesTest); here what start-up makes of them.
TEST_F(MainWindowTest, StartsEmptyWithTheInputLineFocusedAndThePhraseBaseLoaded) {
    EXPECT_TRUE(Nobody->Visible);
    EXPECT_FALSE(AboutTB->Visible);
    EXPECT_FALSE(HelpTB->Visible);
    EXPECT_EQ(KeyWords[9], "ПРИВЕТ");
    EXPECT_TRUE(Nobody->Replika->Focused());
    EXPECT_EQ(forms::Application->MainForm, Nobody);
}

// Watches what the transcript holds when its window is shown.
class ShowWatch : public QObject {
public:
    std::string seen = "not shown";
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) seen = Nobody->Dialog->Lines->GetText();
        return false;
    }
};

// A main window made for this test, as start-up makes one, whichever tests
// ran before in the process. Its handlers speak of Nobody, which names it
// meanwhile; where it is the process's first form it stays the main window.
TEST(MainWindowStartUp, TheStoredLineDialogIsNeverSeen) {
    TNobody* const earlier = Nobody;
    TNobody* fresh = nullptr;
    forms::Application->CreateForm(fresh);
    Nobody = fresh;
    EXPECT_EQ(fresh->Dialog->Lines->GetText(), "Dialog\n");
    ShowWatch watch;
    WidgetOf(*fresh)->installEventFilter(&watch);
    fresh->Show();
    WidgetOf(*fresh)->removeEventFilter(&watch);
    EXPECT_EQ(watch.seen, "");
    if (earlier) {
        fresh->Hide();
        Nobody = earlier;
    }
}

// What showing does before the window is drawn: the transcript emptied, the
// random source seeded anew from the clock, the phrase base loaded.
TEST_F(MainWindowTest, FormShowEmptiesReseedsAndLoads) {
    Nobody->Dialog->Lines->Add("старая строка");
    ReleasePhraseBase();
    Random().Seed(1);
    RandomSource unseeded;
    unseeded.Seed(1);
    Nobody->FormShow(Nobody);
    EXPECT_EQ(TranscriptText(), "");
    EXPECT_EQ(KeyWords[9], "ПРИВЕТ");
    EXPECT_EQ(StatementAnswers[100], ":)");
    std::vector<int> afterShow, withoutReseed;
    for (int i = 0; i < 8; ++i) {
        afterShow.push_back(Random().Draw(1000000));
        withoutReseed.push_back(unseeded.Draw(1000000));
    }
    EXPECT_NE(afterShow, withoutReseed);
}

struct SayPath {
    const char* name;
    void (*say)();
};

const SayPath kSayPaths[] = {
    {"Enter in the input line", [] { Press(Qt::Key_Return); }},
    {"keypad Enter in the input line", [] { Press(Qt::Key_Enter); }},
    {"a click on Сказать", [] { Click(*Nobody->Say); }},
    {"Enter on the focused button",
     [] {
         Nobody->Say->SetFocus();
         Press(Qt::Key_Return);
     }},
    {"Space on the focused button",
     [] {
         Nobody->Say->SetFocus();
         Press(Qt::Key_Space);
     }},
};

TEST_F(MainWindowTest, EveryWayOfSayingAppendsBothLinesAndEmptiesTheInputLine) {
    for (const auto& path : kSayPaths) {
        Nobody->Dialog->Lines->Clear();
        Nobody->Replika->SetFocus();
        Type(QStringLiteral("Привет!"));
        path.say();
        EXPECT_EQ(TranscriptText(), "Человек: Привет!\nТарабон: Очень приятно Вас видеть.\n") << path.name;
        EXPECT_EQ(Nobody->Replika->Text(), "") << path.name;
        EXPECT_TRUE(Nobody->Replika->Focused()) << path.name;
    }
}

// A screen reader hears the answer line of each say, once, wherever the
// say came from; the focus stays in the input line.
TEST_F(MainWindowTest, EverySayAnnouncesItsAnswerLineOnce) {
    for (const auto& path : kSayPaths) {
        Nobody->Replika->SetFocus();
        Type(QStringLiteral("Привет!"));
        NotificationsHeard heard;
        path.say();
        EXPECT_EQ(heard.Texts(), QStringList{"Тарабон: Очень приятно Вас видеть."}) << path.name;
        EXPECT_TRUE(Nobody->Replika->Focused()) << path.name;
    }
    NotificationsHeard heard;
    Nobody->N2Click(Nobody);
    Press(Qt::Key_Return);
    ASSERT_EQ(heard.Texts().size(), 1) << "an empty say is answered too; a new dialog says nothing";
    EXPECT_EQ(heard.Texts()[0].toStdString(), Lines(TranscriptText()).back());
}

// Space on «Сказать»: the answer is told first, then the focus's return
// to the input line, and no caret of the input line before it (a screen
// reader that hears of that caret first takes the focus as known and says
// nothing of it).
TEST_F(MainWindowTest, TheAnswerIsToldBeforeTheFocusComesBackToTheInputLine) {
    Type(QStringLiteral("Привет!"));
    Nobody->Say->SetFocus();
    Settle();
    NotificationsHeard heard;
    Press(Qt::Key_Space);
    Settle();
    const QStringList told =
        heard.Told().filter(QRegularExpression(QStringLiteral("^(notice|focus|caret) ")));
    EXPECT_EQ(told.join(" | ").toStdString(),
              "notice Тарабон: Очень приятно Вас видеть. | focus Ваша реплика");
    EXPECT_TRUE(Nobody->Replika->Focused());
}

// Two says a moment apart: each answer told by a notification of its own,
// each still there to be read when the next one comes.
TEST_F(MainWindowTest, EachAnswerIsANotificationOfItsOwn) {
    NotificationsHeard heard;
    for (const QString& line : {QStringLiteral("Привет!"), QStringLiteral("Как дела?")}) {
        Type(line);
        Press(Qt::Key_Return);
    }
    ASSERT_EQ(heard.Texts(),
              (QStringList{"Тарабон: Очень приятно Вас видеть.", "Тарабон: У меня все хорошо, а у Вас?"}));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(WidgetOf(*Nobody));
    QAccessibleInterface* bar = window->child(window->childCount() - 1);
    ASSERT_EQ(bar->role(), QAccessible::StatusBar);
    // Earlier says' notifications may be kept before these two.
    const int last = bar->childCount() - 1;
    ASSERT_GE(last, 1);
    EXPECT_EQ(bar->child(last - 1)->text(QAccessible::Name), "Тарабон: Очень приятно Вас видеть.");
    EXPECT_EQ(bar->child(last)->text(QAccessible::Name), "Тарабон: У меня все хорошо, а у Вас?");
    EXPECT_NE(bar->child(last - 1)->object(), bar->child(last)->object());
    EXPECT_EQ(bar->indexOfChild(bar->child(last)), last);
    EXPECT_EQ(bar->child(last)->parent()->object(), bar->object());
}

// Every question a screen reader asks of the program's own text controls
// has its answer, the input line's end by word among them.
TEST_F(MainWindowTest, TheTextControlsAnswerEveryQuestion) {
    const auto ask = [](const forms::TControl& control, const QString& held) {
        AskEverything(QAccessible::queryAccessibleInterface(WidgetOf(control)), held);
    };
    ask(*Nobody->Replika, QString());
    ask(*Nobody->Dialog, QString());
    Type(QStringLiteral("Привет мир"));
    ask(*Nobody->Replika, QStringLiteral("Привет мир"));
    Press(Qt::Key_Return);
    ask(*Nobody->Dialog, QString::fromStdString(TranscriptText()));
    // The conversation goes on.
    Type(QStringLiteral("Спасибо"));
    Press(Qt::Key_Return);
    EXPECT_EQ(Lines(TranscriptText()).back(), "Тарабон: На здоровье!");
}

TEST_F(MainWindowTest, TheRoadOfTwoLines) {
    Type(QStringLiteral("Привет!"));
    Press(Qt::Key_Return);
    Type(QStringLiteral("Как дела?"));
    Press(Qt::Key_Return);
    EXPECT_EQ(TranscriptText(),
              "Человек: Привет!\nТарабон: Очень приятно Вас видеть.\n"
              "Человек: Как дела?\nТарабон: У меня все хорошо, а у Вас?\n");
}

TEST_F(MainWindowTest, AnEmptySayStillAppendsTwoLines) {
    Press(Qt::Key_Return);
    const auto lines = Lines(TranscriptText());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Человек: ");
    EXPECT_TRUE(IsAnswerLine(lines[1])) << lines[1];
    EXPECT_EQ(Nobody->Replika->Text(), "");
    EXPECT_TRUE(Nobody->Replika->Focused());
}

TEST_F(MainWindowTest, BlanksAndForeignTextReachTheReplyUnchanged) {
    const QString typed[] = {QStringLiteral("  привет  "), QStringLiteral("日本語 🙂 ё")};
    for (const QString& text : typed) {
        Nobody->Dialog->Lines->Clear();
        Type(text);
        Press(Qt::Key_Return);
        const auto lines = Lines(TranscriptText());
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Человек: " + text.toStdString());
        EXPECT_TRUE(IsAnswerLine(lines[1]));
    }
}

TEST_F(MainWindowTest, EnterInTheTranscriptIsALineBreakAndSaysNothing) {
    Type(QStringLiteral("не сказано"));
    Nobody->Dialog->SetFocus();
    Settle();
    Press(Qt::Key_Return);
    EXPECT_EQ(TranscriptText(), "\n");
    EXPECT_EQ(Nobody->Replika->Text(), "не сказано");
}

TEST_F(MainWindowTest, ASayAfterTextTypedIntoTheTranscriptStartsOnANewLine) {
    Type(QStringLiteral("Привет"));
    Press(Qt::Key_Return);
    Nobody->Dialog->SetFocus();
    Transcript()->moveCursor(QTextCursor::End);
    Type(QStringLiteral("моя приписка"));
    Nobody->Replika->SetFocus();
    Type(QStringLiteral("Привет"));
    Press(Qt::Key_Return);
    EXPECT_EQ(TranscriptText(),
              "Человек: Привет\nТарабон: Очень приятно Вас видеть.\n"
              "моя приписка\nЧеловек: Привет\nТарабон: Очень приятно Вас видеть.");
}

TEST_F(MainWindowTest, NewDialogEmptiesTheTranscriptOnlyAndSelectsTheInputLine) {
    Type(QStringLiteral("Привет"));
    Press(Qt::Key_Return);
    Type(QStringLiteral("оставить"));
    Nobody->Dialog->SetFocus();
    Settle();
    forms::detail::ActionOf(*Nobody->N2)->trigger();
    Settle();
    EXPECT_EQ(TranscriptText(), "");
    EXPECT_EQ(Nobody->Replika->Text(), "оставить");
    EXPECT_TRUE(Nobody->Replika->Focused());
    EXPECT_EQ(Replika()->selectedText(), QStringLiteral("оставить"));
    Type(QStringLiteral("н"));
    EXPECT_EQ(Nobody->Replika->Text(), "н") << "the next character replaces the selection";
}

// The menu bar used from the keyboard lends the focus and hands it back: the
// unfinished line in the input line is not selected, so the next key goes
// after it. Coming from the transcript, "Новый диалог" moves the focus into
// the input line from another control, and that selects it.
TEST_F(MainWindowTest, TheKeyboardMenuLeavesTheUnfinishedLineAlone) {
    const struct {
        const char* name;
        bool fromTranscript;
        bool newDialog;  // Alt+Д Н, else Alt+Д Esc Esc
        std::string line;
        bool replikaFocused;
    } cases[] = {
        {"the input line had the focus; Alt+Д Esc Esc", false, false, "абвг", true},
        {"the input line had the focus; Alt+Д Н", false, true, "абвг", true},
        {"the transcript had the focus; Alt+Д Н", true, true, "г", true},
        {"the transcript had the focus; Alt+Д Esc Esc", true, false, "абв", false},
    };
    for (const auto& c : cases) {
        Activate(*Nobody);
        Nobody->Replika->Text = "";
        Nobody->Replika->SetFocus();
        Settle();
        Type(QStringLiteral("абв"));
        if (c.fromTranscript) {
            Press(Qt::Key_Tab);
            Press(Qt::Key_Tab);
            ASSERT_TRUE(Nobody->Dialog->Focused()) << c.name;
        }
        QTest::sendKeyEvent(QTest::Click, ActiveWindow(), static_cast<Qt::Key>(0x0414), QStringLiteral("д"),
                            Qt::AltModifier);  // Alt+Д
        Settle();
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << c.name;
        if (c.newDialog) {
            Type(QStringLiteral("н"));
        } else {
            Press(Qt::Key_Escape);  // the menu closes, the bar keeps the keyboard
            Press(Qt::Key_Escape);  // the bar hands the focus back
        }
        Settle();
        EXPECT_EQ(Nobody->Replika->Focused(), c.replikaFocused) << c.name;
        Type(QStringLiteral("г"));
        EXPECT_EQ(Nobody->Replika->Text(), c.line) << c.name;
    }
}

TEST_F(MainWindowTest, TheMenuOpensFromTheKeyboard) {
    auto* bar = WidgetOf(*Nobody)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::sendKeyEvent(QTest::Click, ActiveWindow(), static_cast<Qt::Key>(0x0414), QStringLiteral("д"),
                        Qt::AltModifier);  // Alt+Д
    Settle();
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->title(), QStringLiteral("&Диалог"));
    Type(QStringLiteral("Н"));  // &Новый диалог
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(Nobody->Replika->Focused());
}

// What a screen reader's bridge does with the keys when the reader listens
// to them: holds each back and hands in a copy a moment later.
class KeysHeldBack : public QObject {
public:
    KeysHeldBack() { qApp->installEventFilter(this); }
    ~KeysHeldBack() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!event->spontaneous() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(key->type(), key->key(), key->modifiers(), key->text()));
        return true;
    }
};

// F10, and Alt pressed and let go alone, light the menu bar's first menu
// without opening it; Right goes to the next; Escape hands the focus back.
// Alone means as the window gets it: a screen reader that holds keys back
// and hands them in again must not make one Alt count twice.
TEST_F(MainWindowTest, F10OrAltAloneEntersTheMenuBar) {
    auto* bar = WidgetOf(*Nobody)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const struct {
        const char* name;
        Qt::Key key;
        bool heldBack;
    } cases[] = {
        {"F10", Qt::Key_F10, false},
        {"Alt", Qt::Key_Alt, false},
        {"F10, the keys held back", Qt::Key_F10, true},
        {"Alt, the keys held back", Qt::Key_Alt, true},
    };
    const auto lit = [&] { return bar->activeAction() ? bar->activeAction()->text() : QString(); };
    for (const auto& c : cases) {
        Activate(*Nobody);
        Nobody->Replika->SetFocus();
        Settle();
        std::unique_ptr<KeysHeldBack> reader;
        if (c.heldBack) reader = std::make_unique<KeysHeldBack>();
        Press(c.key);
        Settle();
        EXPECT_TRUE(bar->hasFocus()) << c.name;
        EXPECT_EQ(lit(), QStringLiteral("&Диалог")) << c.name;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.name << ": lit, not opened";
        Press(Qt::Key_Right);
        EXPECT_EQ(lit(), QStringLiteral("&Справка")) << c.name;
        // The same key again leaves, as Escape does.
        Press(c.key);
        Settle();
        EXPECT_TRUE(Nobody->Replika->Focused()) << c.name;
        EXPECT_EQ(lit(), QString()) << c.name;
        Press(c.key);
        Press(Qt::Key_Escape);
        EXPECT_TRUE(Nobody->Replika->Focused()) << c.name;
    }
    // Alt held with another key is no Alt alone.
    Press(Qt::Key_Alt);
    Press(Qt::Key_Escape);
    QTest::keyPress(ActiveWindow(), Qt::Key_Alt);
    QTest::keyClick(ActiveWindow(), Qt::Key_Shift, Qt::AltModifier);
    QTest::keyRelease(ActiveWindow(), Qt::Key_Alt);
    Settle();
    EXPECT_TRUE(Nobody->Replika->Focused());
}

TEST_F(MainWindowTest, TabCyclesThroughTheControlsInOrder) {
    const std::vector<forms::TWinControl*> forward = {Nobody->Say, Nobody->Dialog, Nobody->Replika};
    for (auto* next : forward) {
        Press(Qt::Key_Tab);
        EXPECT_TRUE(next->Focused());
    }
    const std::vector<forms::TWinControl*> backward = {Nobody->Dialog, Nobody->Say, Nobody->Replika};
    for (auto* next : backward) {
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(next->Focused());
    }
}

TEST_F(MainWindowTest, TheEndOfTheTranscriptStaysInViewAndLongLinesWrap) {
    for (int i = 0; i < 200; ++i) {
        Type(QStringLiteral("Ну"));
        Press(Qt::Key_Return);
    }
    Nobody->Replika->Text = std::string(20000, 'x') + " и ещё";
    Press(Qt::Key_Return);
    Settle();
    EXPECT_EQ(Lines(TranscriptText()).size(), 402u);
    EXPECT_TRUE(Transcript()->viewport()->rect().contains(Transcript()->cursorRect()));
    EXPECT_EQ(Transcript()->horizontalScrollBar()->maximum(), 0) << "no line is wider than the transcript";
}

// Counts the shows that reach a window.
class ShowCount : public QObject {
public:
    int shows = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) ++shows;
        return false;
    }
};

// The window manager minimises the window and restores it, as the person
// asks it to. The toolkit shows the window again on the restore; the form
// must not take that for a showing of its own, which would empty the
// transcript and reseed the random source.
TEST_F(MainWindowTest, MinimisingAndRestoringIsNotAnotherShow) {
    Type(QStringLiteral("Привет"));
    Press(Qt::Key_Return);
    Random().Seed(7);
    ShowCount count;
    WidgetOf(*Nobody)->installEventFilter(&count);
    using Platform = QWindowSystemInterface;
    Platform::handleWindowStateChanged<Platform::SynchronousDelivery>(WindowOf(*Nobody), Qt::WindowMinimized);
    Settle();
    EXPECT_TRUE(WidgetOf(*Nobody)->isMinimized());
    Platform::handleWindowStateChanged<Platform::SynchronousDelivery>(WindowOf(*Nobody), Qt::WindowNoState);
    Settle();
    WidgetOf(*Nobody)->removeEventFilter(&count);
    EXPECT_FALSE(WidgetOf(*Nobody)->isMinimized());
    ASSERT_EQ(count.shows, 1)
        << "the restore did not reach the window as a show: this test would prove nothing";

    EXPECT_EQ(Lines(TranscriptText()).size(), 2u);
    RandomSource seeded;
    seeded.Seed(7);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Random().Draw(1000000), seeded.Draw(1000000)) << "reseeded";
}

}  // namespace
}  // namespace tarabon::test
