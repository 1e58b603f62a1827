#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/commands.h"

int main(int argc, char** argv)
{
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    const CliResult result = RunCli(args);
    std::fwrite(result.out.data(), 1, result.out.size(), stdout);
    std::fwrite(result.err.data(), 1, result.err.size(), stderr);
    // A write that fails inside fwrite (output beyond the buffer, or a line
    // buffered stream) leaves fflush nothing to report, so ask ferror too.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("zenkel-cli: cannot write to standard output\n", stderr);
        return UsageError;
    }
    return result.status;
}
