#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"

namespace {

// Writes all of `text` and flushes it, so a full disk or a closed descriptor
// is seen here and not lost at exit. Returns 0 or the errno of the failure.
int WriteAll(std::FILE* stream, std::string_view text)
{
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::fflush(stream) != 0 ||
        std::ferror(stream))
        return errno != 0 ? errno : EIO;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    const CliResult result = RunCli(args);
    if (const int error = WriteAll(stdout, result.out); error != 0) {
        // A closed pipe normally ends the process by SIGPIPE before this; when
        // that signal is ignored the failure is reported like any other.
        const std::string line =
            std::string("zenkel-cli: cannot write to standard output: ") + std::strerror(error) + "\n";
        WriteAll(stderr, line);
        return WriteError;
    }
    WriteAll(stderr, result.err);
    return result.status;
}
