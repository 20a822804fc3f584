// The `rougeline` program: play (desktop window or headless) or look after the saved progress.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "main/Desktop.h"
#include "main/HeadlessRun.h"
#include "main/Options.h"
#include "main/StoreCommand.h"

int main(int argc, char** argv) {
    // Trace lines and messages interleave in the order they happen.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "rougeline: %s\n(rougeline --help lists the options)\n", parsed.error.c_str());
        return 2;
    }
    const Options& options = parsed.options;
    switch (options.command) {
        case Options::Command::Help:
            std::fputs(usageText().c_str(), stdout);
            return 0;
        case Options::Command::StoreDump:
        case Options::Command::StoreReset:
        case Options::Command::StoreSet:
            return runStoreCommand(options, std::cin, std::cout, std::cerr);
        case Options::Command::Play:
            break;
    }
    return options.headless ? runHeadless(options) : runDesktop(options);
}
