#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "detail/Announce.h"
#include "detail/Dispatch.h"
#include "detail/Inside.h"

namespace forms::detail {

namespace {
// The memos appended to by the running handler, in the order of their first
// append, each with its last line. Only ever a handful.
std::vector<std::pair<TMemo*, std::string>>& Pending() {
    static std::vector<std::pair<TMemo*, std::string>> pending;
    return pending;
}
}  // namespace

void NoteAppended(TMemo& memo, const std::string& line) {
    if (!InHandler()) {
        Announce(memo, line);
        return;
    }
    auto& pending = Pending();
    const auto found =
        std::find_if(pending.begin(), pending.end(), [&](const auto& p) { return p.first == &memo; });
    if (found != pending.end())
        found->second = line;
    else
        pending.emplace_back(&memo, line);
}

void AnnouncePending() {
    // Taken first: an announcement must not meet its own list changing.
    auto pending = std::move(Pending());
    Pending().clear();
    for (auto& [memo, line] : pending) Announce(*memo, line);
}

}  // namespace forms::detail
