// The leanest floor for tarabon-console's throughput: the same input and
// output with no matching. Input read in large blocks and split at LF with
// memchr; the person's line and one fixed answer line copied into a 64 KiB
// block, written with write(2) when full.
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kBlock = 64 * 1024;
constexpr char kPerson[] = "Человек: ";
constexpr char kAnswer[] = "Тарабон: Я думаю, многие разделяют эту точку зрения.\n";

class Output {
public:
    bool Put(const char* bytes, std::size_t size) {
        while (size > 0) {
            const std::size_t room = kBlock - used_;
            const std::size_t n = size < room ? size : room;
            std::memcpy(block_ + used_, bytes, n);
            used_ += n;
            bytes += n;
            size -= n;
            if (used_ == kBlock && !Flush()) return false;
        }
        return true;
    }
    bool Flush() {
        for (std::size_t done = 0; done < used_;) {
            const ssize_t put = write(STDOUT_FILENO, block_ + done, used_ - done);
            if (put < 0) return false;
            done += static_cast<std::size_t>(put);
        }
        used_ = 0;
        return true;
    }

private:
    char block_[kBlock];
    std::size_t used_ = 0;
};

Output out;

bool Say(const char* line, std::size_t length) {
    return out.Put(kPerson, sizeof kPerson - 1) && out.Put(line, length) && out.Put("\n", 1) &&
           out.Put(kAnswer, sizeof kAnswer - 1);
}

}  // namespace

int main() {
    std::vector<char> in(kBlock);
    std::size_t kept = 0;  // bytes of an unfinished line at the start of `in`
    while (true) {
        if (in.size() - kept < kBlock) in.resize(kept + kBlock);
        const ssize_t got = read(STDIN_FILENO, in.data() + kept, in.size() - kept);
        if (got < 0) return 1;
        if (got == 0) break;
        const char* begin = in.data();
        const char* end = in.data() + kept + static_cast<std::size_t>(got);
        for (const char* lf; (lf = static_cast<const char*>(std::memchr(
                                  begin, '\n', static_cast<std::size_t>(end - begin)))) != nullptr;
             begin = lf + 1) {
            const char* last = lf > begin && lf[-1] == '\r' ? lf - 1 : lf;
            if (!Say(begin, static_cast<std::size_t>(last - begin))) return 1;
        }
        kept = static_cast<std::size_t>(end - begin);
        std::memmove(in.data(), begin, kept);
    }
    if (kept > 0 && !Say(in.data(), kept)) return 1;
    return out.Flush() ? 0 : 1;
}
