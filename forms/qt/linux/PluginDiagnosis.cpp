/*
 * Looks for the platform's plugin file in the folders the environment names, in order, then in the
 * one Qt was built with. The first folder that holds the file settles the answer: a trial load
 * either succeeds, which gives an empty string, or gives the loader's message. Later folders are
 * then not tried.
 */
#include "qt/linux/PluginDiagnosis.h"

#include "qt/linux/Environment.h"

#include <QLibraryInfo>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace forms::detail {

std::string PluginLoadFailure(const std::string& platform, bool& found) {
    std::vector<std::string> folders;
    if (const char* given = Environment("QT_QPA_PLATFORM_PLUGIN_PATH")) folders.emplace_back(given);
    if (const char* paths = Environment("QT_PLUGIN_PATH")) {
        std::string list = paths;
        // For "/a::/b", `end` is 2, 3 and 6: the empty middle entry is skipped, and `at` becomes
        // 7, past the size, which ends the loop.
        for (std::size_t at = 0; at <= list.size();) {
            const std::size_t end = std::min(list.find(':', at), list.size());
            if (end > at) folders.push_back(list.substr(at, end - at) + "/platforms");
            at = end + 1;
        }
    }
    folders.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms");
    // Qt's Wayland platform lives in a plugin of another name.
    const std::string file = platform == "wayland" ? "libqwayland-generic.so" : "libq" + platform + ".so";
    found = false;
    for (const auto& folder : folders) {
        const std::string path = folder + "/" + file;
        if (::access(path.c_str(), F_OK) != 0) continue;
        found = true;
        if (void* plugin = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            ::dlclose(plugin);
            return {};
        }
        const char* why = ::dlerror();
        return why ? why : "it cannot be loaded";
    }
    return {};
}

}  // namespace forms::detail
