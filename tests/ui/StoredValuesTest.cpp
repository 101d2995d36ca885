// Every stored value the layer applies, read back from the live widgets: a
// property lost on the way from a description to the window fails here.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ProgramTest.h"

namespace tarabon::test {
namespace {

class StoredValuesTest : public ProgramTest {};

TEST_F(StoredValuesTest, ControlsKeepTheirStoredBoundsAndSettings) {
    struct Bounds {
        const char* name;
        QWidget* widget;
        QRect rect;
    };
    const Bounds bounds[] = {
        {"Replika", WidgetOf(*Nobody->Replika), {0, 280, 449, 21}},
        {"Say", WidgetOf(*Nobody->Say), {456, 280, 57, 20}},
        {"Dialog", WidgetOf(*Nobody->Dialog), {0, 0, 513, 273}},
        {"Label1", WidgetOf(*AboutTB->Label1), {16, 8, AboutTB->Label1->Width, 13}},
        {"Label2", WidgetOf(*AboutTB->Label2), {16, 24, AboutTB->Label2->Width, 13}},
        {"Label3", WidgetOf(*AboutTB->Label3), {16, 72, AboutTB->Label3->Width, 13}},
        {"Label4", WidgetOf(*AboutTB->Label4), {16, 88, AboutTB->Label4->Width, 13}},
        {"Label5", WidgetOf(*AboutTB->Label5), {16, 104, AboutTB->Label5->Width, 13}},
        {"Bevel1", WidgetOf(*AboutTB->Bevel1), {8, 56, 145, 1}},
        {"Button1", WidgetOf(*AboutTB->Button1), {48, 128, 65, 20}},
    };
    for (const auto& b : bounds) EXPECT_EQ(b.widget->geometry(), b.rect) << b.name;

    struct Scrolling {
        const char* name;
        QPlainTextEdit* memo;
        Qt::ScrollBarPolicy vertical;
    };
    const Scrolling memos[] = {
        {"Dialog", static_cast<QPlainTextEdit*>(WidgetOf(*Nobody->Dialog)), Qt::ScrollBarAlwaysOn},
        {"TextTB", static_cast<QPlainTextEdit*>(WidgetOf(*HelpTB->TextTB)), Qt::ScrollBarAlwaysOff},
    };
    for (const auto& m : memos) {
        EXPECT_EQ(m.memo->verticalScrollBarPolicy(), m.vertical) << m.name;
        EXPECT_EQ(m.memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << m.name;
        EXPECT_EQ(m.memo->lineWrapMode(), QPlainTextEdit::WidgetWidth) << m.name;
        EXPECT_FALSE(m.memo->isReadOnly()) << m.name;
    }
    EXPECT_EQ(static_cast<QPushButton*>(WidgetOf(*Nobody->Say))->text(), QStringLiteral("Сказать"));
    EXPECT_EQ(static_cast<QPushButton*>(WidgetOf(*AboutTB->Button1))->text(), QStringLiteral("Закрыть"));
}

TEST_F(StoredValuesTest, FormsKeepTheirCaptionsSizesFramesAndFont) {
    struct Form {
        forms::TForm* form;
        QString caption;
        int clientWidth, clientHeight;
        bool dialog, minimize;
    };
    const Form forms[] = {
        {Nobody, QStringLiteral("Тарабон. Программа-собеседник"), 514, 304, false, true},
        {AboutTB, QStringLiteral("   О программе"), 161, 156, true, false},
        {HelpTB, QStringLiteral("Как работает Тарабон?"), 505, 335, true, false},
    };
    for (const auto& f : forms) {
        QWidget* window = WidgetOf(*f.form);
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_EQ(window->windowTitle(), f.caption);
        EXPECT_EQ(f.form->ClientWidth(), f.clientWidth) << f.caption.toStdString();
        EXPECT_EQ(f.form->ClientHeight(), f.clientHeight) << f.caption.toStdString();
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "resizable: " << f.caption.toStdString();
        EXPECT_EQ(flags.testFlag(Qt::Dialog), f.dialog) << f.caption.toStdString();
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), f.minimize) << f.caption.toStdString();
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint)) << f.caption.toStdString();
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << f.caption.toStdString();
        EXPECT_EQ(window->font().pixelSize(), 11) << f.caption.toStdString();
        EXPECT_EQ(window->font().families().value(0), QStringLiteral("MS Sans Serif"));
    }
    EXPECT_FALSE(WidgetOf(*Nobody)->windowIcon().isNull());
}

}  // namespace
}  // namespace tarabon::test
