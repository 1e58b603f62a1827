// Runs a program as a child process and captures what it prints.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
    int status = -1;  // the exit status, or -1 when the child did not exit normally
    int signal = 0;   // the signal that ended the child, or 0
    std::string out;
    std::string err;
};

// Where the child's standard output goes.
enum class OutputSink {
    Captured,    // a pipe read into ProcessResult::out
    DevFull,     // /dev/full: every write fails with ENOSPC
    Closed,      // descriptor 1 is not open
    ClosedPipe,  // a pipe whose reader is gone, with SIGPIPE at its default
};

// argv[0] is the program's path; standard input is /dev/null.
ProcessResult RunProcess(const std::vector<std::string>& argv, OutputSink sink = OutputSink::Captured);
