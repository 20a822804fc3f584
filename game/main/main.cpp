// The `rougeline` program: play (desktop window or headless) or look after the saved progress.
#include <cstdio>
#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <vector>

#include "main/Desktop.h"
#include "main/HeadlessRun.h"
#include "main/Options.h"
#include "main/StoreCommand.h"

int main(int argc, char** argv) {
    // Trace lines and messages interleave in the order they happen.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
#if defined(__GLIBC__)
    // Pictures (and the GL driver's copies of them) are large blocks that come and go with the
    // scenes. A fixed threshold keeps each one in its own mapping, given back when it is freed;
    // glibc's sliding threshold would move them into the heap after the first big free, where
    // they fragment and memory grows game after game.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif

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
