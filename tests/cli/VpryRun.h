#pragma once
// Runs one vpry command line in-process and keeps what it printed.
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Vpry.h"

struct VpryResult {
    int status;
    std::string out;
    std::string err;
};

// With `errStream`, standard error goes there instead (for a test that must
// see messages while the command still runs); `err` then stays empty.
inline VpryResult RunVpry(const std::vector<std::string>& args, std::ostream* errStream = nullptr)
{
    std::ostringstream out, err;
    const int status = vpry::Run(args, out, errStream ? *errStream : err);
    return {status, out.str(), err.str()};
}

// `text` with every "{dir}" replaced by `dir`, for tables of command lines
// written before the test's folder is known.
inline std::string WithDir(std::string text, const std::string& dir)
{
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
        text.replace(at, 5, dir);
    return text;
}
