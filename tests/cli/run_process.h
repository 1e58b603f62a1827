// Runs a program as a child process and captures what it prints.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
    int status = -1;  // the exit status, or -1 when the child did not exit normally
    std::string out;
    std::string err;
};

// argv[0] is the program's path; standard input is /dev/null.
ProcessResult RunProcess(const std::vector<std::string>& argv);
