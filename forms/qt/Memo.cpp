#include "Memo.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include "Form.h"
#include "detail/NativeControl.h"

namespace forms {

namespace {
detail::MemoWidget* Widget(const TMemo& memo) {
    return static_cast<detail::MemoWidget*>(memo.Native().Widget());
}
}  // namespace

TMemo::TMemo(TForm& owner)
    : TWinControl(std::make_unique<detail::NativeControl>(new detail::MemoWidget(owner.ClientWidget()))) {
    SetScrollBars(ssNone);
}

void TMemo::SetScrollBars(TScrollStyle value) {
    auto policy = [](bool on) { return on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff; };
    // A wrapping memo never needs the horizontal bar; it is only shown when asked.
    Widget(*this)->setVerticalScrollBarPolicy(policy(value == ssVertical || value == ssBoth));
    Widget(*this)->setHorizontalScrollBarPolicy(policy(value == ssHorizontal || value == ssBoth));
}

void TStrings::Clear() { Widget(memo_)->clear(); }

void TStrings::Add(const std::string& line) { Widget(memo_)->AppendLine(detail::ToQt(line)); }

std::string TStrings::GetText() const { return detail::FromQt(Widget(memo_)->toPlainText()); }

std::size_t TStrings::Count() const {
    const QTextDocument* doc = Widget(memo_)->document();
    if (doc->isEmpty()) return 0;
    const auto blocks = static_cast<std::size_t>(doc->blockCount());
    return doc->lastBlock().length() == 1 ? blocks - 1 : blocks;
}

}  // namespace forms
