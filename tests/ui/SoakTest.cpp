// Long sessions in process: 100,000 says of random lines (empty, huge,
// every script, control characters), a new dialog every 1,000; and, in a
// process of its own, each dialog opened and closed 1,000 times. Nothing
// crashes, every clear starts the transcript empty, and memory at the end
// is what it was after the first clear or the first round. The says are
// one session, not several shorter ones: a 10 % bound over 100,000 says
// catches a leak of about 30 bytes a say.
#include <malloc.h>
#include <unistd.h>
#include <QMessageBox>
#include <fstream>
#include <random>

#include "ProgramTest.h"

namespace tarabon::test {
namespace {

// Resident memory once the allocator has handed back what it holds free:
// what the program keeps, not how the heap happened to fragment (which
// depends on how events interleaved, and so on the machine's load).
long ResidentKiB() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

QString RandomLine(std::mt19937& random) {
    static const QString pieces[] = {
        QStringLiteral("привет"), QStringLiteral("Как дела?"),  QStringLiteral(" ты "),
        QStringLiteral(" я "),    QStringLiteral("Hello"),      QStringLiteral("日本語"),
        QStringLiteral("🙂"),   QStringLiteral("ё"),          QStringLiteral("Ελληνικά"),
        QStringLiteral("עברית"),  QStringLiteral("\t\x01\x1b"), QStringLiteral("?"),
        QStringLiteral("  "),     QStringLiteral("ИЛИ"),        QStringLiteral("\u200d\u0301"),
        QString(QChar(0xFFFD)),
    };
    std::uniform_int_distribution<int> kind(0, 999);
    const int k = kind(random);
    if (k == 0) return QString(100000, QChar(u'ж'));  // a huge line now and then
    if (k < 50) return QString();                     // empty
    std::uniform_int_distribution<int> count(1, 12), piece(0, std::size(pieces) - 1);
    QString line;
    for (int i = count(random); i > 0; --i) line += pieces[piece(random)];
    return line;
}

class SoakTest : public ProgramTest {};

TEST_F(SoakTest, ALongSessionNeitherCrashesNorGrows) {
    std::mt19937 random(2026);
    long afterFirstClear = 0, afterLastClear = 0;
    const int says = 100000;
    for (int say = 1; say <= says; ++say) {
        Replika()->setText(RandomLine(random));
        QTest::keyClick(WindowOf(*Nobody), Qt::Key_Return);
        ASSERT_TRUE(Nobody->Replika->Text().empty()) << "say " << say;
        if (say % 1000 == 0) {
            ASSERT_EQ(Nobody->Dialog->Lines->Count(), 2000u) << "say " << say;
            forms::detail::ActionOf(*Nobody->N2)->trigger();
            ASSERT_EQ(TranscriptText(), "") << "say " << say;
            QCoreApplication::processEvents();
            if (say == 1000) afterFirstClear = ResidentKiB();
            afterLastClear = ResidentKiB();
        }
    }
    std::printf("resident memory: %ld KiB after the first clear, %ld KiB after the last\n", afterFirstClear,
                afterLastClear);
    EXPECT_LE(afterLastClear, afterFirstClear * 11 / 10);
}

TEST_F(SoakTest, TheDialogsOpenedAThousandTimesEachNeitherCrashNorGrow) {
    long afterFirstRound = 0;
    for (int round = 0; round < 1000; ++round) {
        WhenModal([](QWidget*) { HelpTB->Close(); });
        forms::detail::ActionOf(*Nobody->N5)->trigger();
        WhenModal([](QWidget*) { Click(*AboutTB->Button1); });
        forms::detail::ActionOf(*Nobody->N6)->trigger();
        ASSERT_FALSE(HelpTB->Visible);
        ASSERT_FALSE(AboutTB->Visible);
        if (round == 0) {
            QCoreApplication::processEvents();
            afterFirstRound = ResidentKiB();
        }
    }
    QCoreApplication::processEvents();
    const long afterDialogs = ResidentKiB();
    std::printf("resident memory: %ld KiB after the first round, %ld KiB after the last\n", afterFirstRound,
                afterDialogs);
    EXPECT_LE(afterDialogs, afterFirstRound * 11 / 10);
}

}  // namespace
}  // namespace tarabon::test
