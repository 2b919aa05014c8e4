/*
 * Runs one command over a stream on descriptor 1 and makes Run's result the process's exit status.
 */
#include <iostream>

#include "Console.h"
#include "StandardOutput.h"
#include "Vpry.h"

int main(int argc, char** argv)
{
    vpry::IgnoreSignalsOfFailedWrites();
    std::ios::sync_with_stdio(false);
    vpry::FileDescriptorBuffer standardOutput(1);
    std::ostream out(&standardOutput);
    return vpry::Run(vpry::ProgramArguments(argc, argv), out, std::cerr);
}
