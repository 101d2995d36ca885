// A benchmark's input file, made where the person keeps temporary files
// (TMPDIR, or /tmp without it). The caller writes it and removes it.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

struct TemporaryFile {
    std::string path;
    int fd = -1;  // negative when it could not be made, said on stderr
};

inline TemporaryFile MakeTemporaryFile(const char* program, const char* stem) {
    const char* given = std::getenv("TMPDIR");
    const std::string folder = given && *given ? given : "/tmp";
    TemporaryFile file{folder + "/" + stem + "-XXXXXX"};
    file.fd = mkstemp(file.path.data());
    if (file.fd < 0)
        std::fprintf(stderr, "%s: cannot make a file in %s: %s\n", program, folder.c_str(),
                     std::strerror(errno));
    return file;
}
