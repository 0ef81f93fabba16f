#pragma once
// The peak resident memory of this process, as the kernel counts it.
#include <fstream>
#include <string>

/// In MiB; -1 when it cannot be read.
inline double PeakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return -1;
}
