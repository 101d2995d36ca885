// A screen reader's questions to a text control, every one of them: the
// text at, before and after an offset by each boundary, at its start, inside
// and at its end, checked against the text the control holds. Each answer
// must come: a question that does not is reported and ends the test program
// rather than hanging it.
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarabon::test {

// Runs the question; if it has not returned within the bound, says which
// and ends the program.
template <typename Question>
auto Answered(const std::string& what, Question question) {
    std::mutex mutex;
    std::condition_variable done;
    bool returned = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!done.wait_for(lock, std::chrono::seconds(10), [&] { return returned; })) {
            std::fprintf(stderr, "no answer to %s\n", what.c_str());
            std::_Exit(3);
        }
    });
    auto answer = question();
    {
        std::lock_guard lock(mutex);
        returned = true;
    }
    done.notify_one();
    watchdog.join();
    return answer;
}

// The text as the bus counts it: a character beyond the BMP is one.
inline QString CharactersOf(const QString& text, int start, int end) {
    const std::u32string wide = text.toStdU32String();
    if (start < 0 || end < start || end > static_cast<int>(wide.size()))
        return QStringLiteral("<out of range>");
    return QString::fromStdU32String(
        wide.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

struct Piece {
    QString text;
    int start = -1, end = -1;
};

enum class Side { Before, At, After };

inline Piece Ask(QAccessibleTextInterface* text, Side side, int offset, QAccessible::TextBoundaryType type) {
    Piece piece;
    const std::string what = "the text " +
                             std::string(side == Side::Before ? "before"
                                         : side == Side::At   ? "at"
                                                              : "after") +
                             " offset " + std::to_string(offset) + " by boundary " + std::to_string(type);
    piece.text = Answered(what, [&] {
        switch (side) {
            case Side::Before:
                return text->textBeforeOffset(offset, type, &piece.start, &piece.end);
            case Side::At:
                return text->textAtOffset(offset, type, &piece.start, &piece.end);
            case Side::After:
                break;
        }
        return text->textAfterOffset(offset, type, &piece.start, &piece.end);
    });
    return piece;
}

inline const QAccessible::TextBoundaryType kBoundaries[] = {
    QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::LineBoundary, QAccessible::ParagraphBoundary};

// Every boundary at offset 0, inside and at the end, before, at and after;
// and each boundary's pieces, one after another from the start, make up the
// whole text.
inline void AskEverything(QAccessibleInterface* control, const QString& held) {
    QAccessibleTextInterface* text = control->textInterface();
    ASSERT_NE(text, nullptr);
    const int count = static_cast<int>(held.toStdU32String().size());
    ASSERT_EQ(text->characterCount(), count);
    EXPECT_EQ(text->text(0, count), held);
    for (const auto type : kBoundaries) {
        for (const int offset : {0, count / 2, count}) {
            const std::string where = "boundary " + std::to_string(type) + ", offset " +
                                      std::to_string(offset) + " of " + std::to_string(count);
            const Piece at = Ask(text, Side::At, offset, type);
            EXPECT_EQ(at.text, CharactersOf(held, at.start, at.end)) << where;
            EXPECT_LE(at.start, offset) << where;
            if (offset < count) {
                EXPECT_GT(at.end, offset) << where << ": the piece at an offset holds it";
            } else {
                EXPECT_EQ(at.end, count) << where;
            }
            if (type == QAccessible::CharBoundary && offset < count) {
                EXPECT_EQ(at.end - at.start, 1) << where;
            }
            const Piece before = Ask(text, Side::Before, offset, type);
            EXPECT_EQ(before.text, CharactersOf(held, before.start, before.end)) << where;
            EXPECT_EQ(before.end, at.start) << where << ": the piece before ends where this one starts";
            if (at.start == 0) {
                EXPECT_EQ(before.start, 0) << where << ": nothing is before the start";
            }
            const Piece after = Ask(text, Side::After, offset, type);
            EXPECT_EQ(after.text, CharactersOf(held, after.start, after.end)) << where;
            EXPECT_EQ(after.start, at.end) << where << ": the piece after starts where this one ends";
        }
        // Piece by piece from the start.
        QString joined;
        int offset = 0;
        for (int steps = 0; offset < count && steps <= count; ++steps) {
            const Piece piece = Ask(text, Side::At, offset, type);
            ASSERT_EQ(piece.start, offset) << "boundary " << type;
            ASSERT_GT(piece.end, offset) << "boundary " << type;
            joined += piece.text;
            offset = piece.end;
        }
        EXPECT_EQ(joined, held) << "boundary " << type;
    }
    // The attribute runs cover the text, never empty where there is text.
    int start = -1, end = -1;
    Answered("the attributes", [&] { return text->attributes(count / 2, &start, &end); });
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, count);
}

}  // namespace tarabon::test
